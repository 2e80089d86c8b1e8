// Which language the player reads: the command line's --lang, else the
// environment's OLVEND_LANG, else the user's own language. Japanese for
// Japanese, for the plain C or POSIX locale and where nothing is set (the
// game as it was written); English for any other language, since a player
// who reads neither is likelier to read English.
#pragma once

#include <optional>
#include <string>

#include "language/translation.h"

namespace platform {

// "ja" or "en" (as --lang and OLVEND_LANG take them); nothing for another.
std::optional<Language> languageNamed(const char* name);

// The rule for a user's language, given as a locale or language name
// ("ja_JP.UTF-8", "en", "fr_FR", "C.UTF-8", "POSIX"; null or "" for none).
Language languageOfLocale(const char* name);

// The user's language as the system names it: on Windows the user's UI
// language ("ja" or "other"); elsewhere the first of LANGUAGE (as gettext
// reads it, not for the C locale), LC_ALL, LC_MESSAGES and LANG that is set.
std::string userLocale();

// --lang's value if given (nullptr: not given), else OLVEND_LANG, else the
// user's locale. An unknown value of either is named in `problem` and the
// next way is tried.
Language chooseLanguage(const char* commandLine, std::string& problem);

}  // namespace platform
