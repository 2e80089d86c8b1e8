/*
 * Turns a command-line value, an environment variable or the system's locale into an index into
 * kLanguages. chooseLanguage tries them in that order. The first two must equal a language's code
 * exactly. The last goes from userLocale to languageOfLocale, which accepts every name and falls
 * back to Japanese or English, so a choice is made even when nothing matches.
 */
#include "language/language_choice.h"

#include <cstdlib>
#include <cstring>

#include "language/languages.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace lang {
namespace {

// An empty variable counts as unset: with LC_ALL="" the search moves on to LC_MESSAGES.
const char* setValue(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0' ? value : nullptr;
}

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// "C", "C.UTF-8", "POSIX": the plain locale, as on a machine set to none.
bool plainLocale(const std::string& name) {
    return name == "C" || startsWith(name, "C.") || startsWith(name, "C@") || name == "POSIX";
}

// "zh-Hant-TW.UTF-8@euro" -> "zh_Hant_TW": the encoding and modifier off,
// a browser's dashes read as underscores.
std::string localeName(const char* name) {
    std::string locale(name, std::strcspn(name, ".@"));
    for (char& c : locale) {
        if (c == '-') c = '_';
    }
    return locale;
}

}  // namespace

std::optional<int> languageNamed(const char* code) {
    if (code == nullptr) return std::nullopt;
    for (std::size_t i = 0; i < kLanguageCount; ++i) {
        if (std::strcmp(kLanguages[i].code, code) == 0) return static_cast<int>(i);
    }
    return std::nullopt;
}

std::string languageCodes() {
    std::string codes;
    for (std::size_t i = 0; i < kLanguageCount; ++i) codes += (i == 0 ? "" : ", ") + std::string(kLanguages[i].code);
    return codes;
}

int languageOfLocale(const char* name) {
    // Must come before the search, which starts from English as its answer for names that match
    // nothing.
    if (name == nullptr || name[0] == '\0' || plainLocale(name)) return kJapanese;
    const std::string locale = localeName(name);
    int best = kEnglish;
    std::size_t bestLength = 0;
    for (std::size_t i = 0; i < kLanguageCount; ++i) {
        for (const char* const* match = kLanguages[i].locales; *match != nullptr; ++match) {
            const std::string pattern = *match;
            // The added "_" makes a pattern match whole parts only: "zh" takes "zh_TW" but not
            // "zhx". The longest match wins wherever it stands in the table, so for "zh_Hant_TW" a
            // pattern "zh_Hant" (7) beats "zh" (2).
            const bool matches = locale == pattern || startsWith(locale, pattern + "_");
            if (matches && pattern.size() > bestLength) {
                best = static_cast<int>(i);
                bestLength = pattern.size();
            }
        }
    }
    return best;
}

std::string userLocale() {
#ifdef _WIN32
    // The language Windows shows its own menus in, whatever the locale.
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    // Zero means the call failed; the empty name then reads as Japanese in languageOfLocale.
    if (LCIDToLocaleName(MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT), name, LOCALE_NAME_MAX_LENGTH, 0) == 0) {
        return "";
    }
    std::string locale;
    for (const wchar_t* c = name; *c != L'\0'; ++c) locale += static_cast<char>(*c < 0x80 ? *c : '?');
    return locale;
#else
    const char* locale = setValue("LC_ALL");
    if (locale == nullptr) locale = setValue("LC_MESSAGES");
    if (locale == nullptr) locale = setValue("LANG");
    // Returns before LANGUAGE is read, so LC_ALL=C with LANGUAGE=fr still gives "C".
    if (locale == nullptr || plainLocale(locale)) return locale != nullptr ? locale : "";
    // LANGUAGE is a list by preference ("fr:en"); its first entry wins.
    if (const char* languages = setValue("LANGUAGE")) {
        // A list such as ":en" has an empty first entry; the locale found above is then used.
        const std::string first(languages, std::strcspn(languages, ":"));
        if (!first.empty()) return first;
    }
    return locale;
#endif
}

int chooseLanguage(const char* commandLine, std::string& problem) {
    problem.clear();
    if (commandLine != nullptr) {
        if (const auto named = languageNamed(commandLine)) return *named;
        // Set without returning: a good OLVEND_LANG may still decide the language while `problem`
        // stays filled, so callers must test `problem` separately. A bad OLVEND_LANG doesn't
        // overwrite this message.
        problem = std::string("--lang takes one of ") + languageCodes() + ", not \"" + commandLine + "\"";
    }
    if (const char* variable = setValue("OLVEND_LANG")) {
        if (const auto named = languageNamed(variable)) return *named;
        if (problem.empty()) {
            problem = std::string("OLVEND_LANG takes one of ") + languageCodes() + ", not \"" + variable + "\"";
        }
    }
    return languageOfLocale(userLocale().c_str());
}

}  // namespace lang
