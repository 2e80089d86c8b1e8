// The game's texts in the player's language. The game draws its Japanese
// texts through the kit; the kit hands each to the face as this says,
// below the call recorder, so the game and its trace are the same in every
// language. The player-facing words outside the game (the page's, --help,
// the Windows problems box) come from the same tables, each under a
// context of its own.
#pragma once

#include <string>

#include "language/languages.h"

namespace lang {

// The language texts are shown in, an index into kLanguages; Japanese until
// set. Set once, before the game starts (the faces read it when they open
// their fonts).
void setLanguage(int language);
int language();
const Language& current();

// Where a text missing from the language shown is named, once a text (one
// line, "no Deutsch (de) for ..."): nowhere until the kit hands in its
// problem line.
void reportMissingBy(void (*report)(const std::string& line));

// The translation of `id` (under `context`, "" for the game's own texts) in
// `language`, or nullptr where it has none.
const char* find(int language, const char* context, const char* id);

// A text the game draws, as the player is shown it: `text` itself in
// Japanese; else the language's translation, else the English, else `text`,
// with one line on stderr (once a text) naming what is missing.
const char* shownText(const char* text);

// One of the words outside the game, in the current language; with none,
// in English, then as given (the Japanese).
const char* words(const char* context, const char* id);

// The same for a text with plural forms, chosen by the language's rule
// for `n`.
const char* words(const char* context, const char* id, const char* idPlural, long n);

// A line break in a text, as the tables and the messages about them write it.
std::string oneLine(const char* text);

}  // namespace lang
