#include "language/language_choice.h"

#include <cstdlib>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#endif

namespace platform {
namespace {

const char* setValue(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0' ? value : nullptr;
}

bool startsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// "C", "C.UTF-8", "POSIX": the plain locale, as on a machine set to none.
bool plainLocale(const char* name) {
    return std::strcmp(name, "C") == 0 || startsWith(name, "C.") || startsWith(name, "C@") ||
           std::strcmp(name, "POSIX") == 0;
}

}  // namespace

std::optional<Language> languageNamed(const char* name) {
    if (name == nullptr) return std::nullopt;
    if (std::strcmp(name, "ja") == 0) return Language::Japanese;
    if (std::strcmp(name, "en") == 0) return Language::English;
    return std::nullopt;
}

Language languageOfLocale(const char* name) {
    if (name == nullptr || name[0] == '\0' || plainLocale(name) || startsWith(name, "ja")) return Language::Japanese;
    return Language::English;
}

std::string userLocale() {
#ifdef _WIN32
    // The language Windows shows its own menus in, whatever the locale.
    return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE ? "ja" : "other";
#else
    const char* locale = setValue("LC_ALL");
    if (locale == nullptr) locale = setValue("LC_MESSAGES");
    if (locale == nullptr) locale = setValue("LANG");
    if (locale == nullptr || plainLocale(locale)) return locale != nullptr ? locale : "";
    // LANGUAGE is a list by preference ("fr:en"); its first entry wins.
    if (const char* languages = setValue("LANGUAGE")) {
        const std::string first(languages, std::strcspn(languages, ":"));
        if (!first.empty()) return first;
    }
    return locale;
#endif
}

Language chooseLanguage(const char* commandLine, std::string& problem) {
    problem.clear();
    if (commandLine != nullptr) {
        if (const auto named = languageNamed(commandLine)) return *named;
        problem = std::string("--lang takes ja or en, not \"") + commandLine + "\"";
    }
    if (const char* variable = setValue("OLVEND_LANG")) {
        if (const auto named = languageNamed(variable)) return *named;
        if (problem.empty()) problem = std::string("OLVEND_LANG takes ja or en, not \"") + variable + "\"";
    }
    return languageOfLocale(userLocale().c_str());
}

}  // namespace platform
