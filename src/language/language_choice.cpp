#include "language/language_choice.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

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

// "zh-Hant-TW.UTF-8@euro" -> "zh_hant_tw": the encoding and modifier off,
// a browser's dashes read as underscores, in one case (tags and locale
// names are told apart without it: a browser may say "zh-tw").
std::string localeName(std::string_view name) {
    std::string locale(name.substr(0, name.find_first_of(".@")));
    for (char& c : locale) {
        if (c == '-') c = '_';
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return locale;
}

// The language a locale is made for, where one is: a pattern of its
// locales matches the name or the name's start up to a "_" ("zh_Hant"
// matches "zh-Hant-TW"); the longest match wins.
std::optional<int> languageMadeFor(std::string_view name) {
    const std::string locale = localeName(name);
    std::optional<int> best;
    std::size_t bestLength = 0;
    for (std::size_t i = 0; i < kLanguageCount; ++i) {
        for (const char* const* match = kLanguages[i].locales; *match != nullptr; ++match) {
            const std::string pattern = localeName(*match);
            const bool matches = locale == pattern || startsWith(locale, pattern + "_");
            if (matches && pattern.size() > bestLength) {
                best = static_cast<int>(i);
                bestLength = pattern.size();
            }
        }
    }
    return best;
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
    if (name == nullptr || name[0] == '\0' || plainLocale(name)) return kJapanese;
    return languageMadeFor(name).value_or(kEnglish);
}

int languageOfBrowser(const char* asked, const char* tags) {
    if (const auto named = languageNamed(asked)) return *named;
    std::string_view rest = tags != nullptr ? tags : "";
    bool any = false;
    while (!rest.empty()) {
        const std::string_view tag = rest.substr(0, rest.find(','));
        rest.remove_prefix(std::min(rest.size(), tag.size() + 1));
        if (tag.empty()) continue;
        any = true;
        if (const auto language = languageMadeFor(tag)) return *language;
    }
    return any ? kEnglish : kJapanese;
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
