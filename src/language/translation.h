// The game's texts in the player's language. The game draws its Japanese
// texts through the kit; the kit hands each to the face as this says,
// below the call recorder, so the game and its trace are the same in every
// language.
//
// The English lives in one table, english.tsv beside this file (Japanese, a
// tab, the English), compiled into the program by cmake/TranslationTable.cmake.
#pragma once

#include <cstddef>

namespace platform {

enum class Language { Japanese, English };

struct TranslationPair {
    const char* japanese;
    const char* english;
};

// The table, in the file's order.
extern const TranslationPair kEnglishTable[];
extern const std::size_t kEnglishTableSize;

// The language texts are shown in; Japanese until set. Set once, before the
// game starts (the faces read it when they open their fonts).
void setLanguage(Language language);
Language language();

// The English for a text the game draws, or nullptr when the table has none.
const char* englishFor(const char* japanese);

// The text as the player is shown it: `text` itself in Japanese; in English
// the table's entry, or, with none, `text` after one line on stderr (once a
// text) saying it has no English.
const char* shownText(const char* text);

}  // namespace platform
