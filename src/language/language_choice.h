// Which language the player reads: the command line's --lang, else the
// environment's OLVEND_LANG, else the user's own language, matched against
// each language's locales (po/languages.tsv): "zh_HK" and "zh_Hant" read
// Traditional Chinese, "pt_PT" Brazilian Portuguese. Japanese for the plain
// C or POSIX locale and where nothing is set (the game as it was written);
// English for a language the game lacks, since a player who reads none of
// them is likelier to read English.
#pragma once

#include <optional>
#include <string>

namespace lang {

// The language of a code as --lang and OLVEND_LANG take it ("ja", "zh_CN");
// nothing for another.
std::optional<int> languageNamed(const char* code);

// The codes, as --lang's problem and --help list them: "ja, en, zh_CN...".
std::string languageCodes();

// The rule for a user's language, given as a locale or language name
// ("ja_JP.UTF-8", "zh-Hant-TW", "pt_PT", "C.UTF-8", "POSIX"; null or "" for
// none). A browser's tags ("zh-TW") read as locales do.
int languageOfLocale(const char* name);

// The page's language: `asked` (its ?lang=) where that names one, else the
// first of the browser's languages by preference (`tags`, "de-AT,en" as
// navigator.languages joins) that one of the game's is made for, by the
// rule above; English where none is, Japanese where the browser names none.
int languageOfBrowser(const char* asked, const char* tags);

// The user's language as the system names it: on Windows the user's UI
// language, as a locale name; elsewhere the first of LANGUAGE (as gettext
// reads it, not for the C locale), LC_ALL, LC_MESSAGES and LANG that is set.
std::string userLocale();

// --lang's value if given (nullptr: not given), else OLVEND_LANG, else the
// user's locale. An unknown value of either is named in `problem` and the
// next way is tried.
int chooseLanguage(const char* commandLine, std::string& problem);

}  // namespace lang
