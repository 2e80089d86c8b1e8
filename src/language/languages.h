// The game's languages and their texts, as the build compiles them from
// po/ (languages.tsv, fonts.tsv and one PO file a language) with
// tools/po/po_tables.py. Data only: adding a language adds nothing here.
#pragma once

#include <cstddef>

namespace lang {

// A face texts are drawn in (po/fonts.tsv).
struct Font {
    const char* name;     // as languages.tsv names it: "gothic", "cjk-sc"...
    const char* file;     // the system's copy, on Debian
    int index;            // the face's index in that file (a collection holds several)
    const char* shipped;  // the subset a download carries: font/NAME.ttf, fonts/NAME.woff2
    const char* family;   // the subset's family name
    bool fixed;           // full-width characters in fixed cells (the game's Japanese layout)
};

// One text and its translation.
struct Message {
    const char* context;       // "" for the texts the game draws; "page", "help", "problems", "picture"
    const char* id;            // the Japanese, exactly as drawn
    const char* idPlural;      // the Japanese for several, or nullptr for a text without plural forms
    const char* const* forms;  // the translation: one, or one per plural form
};

struct Language {
    const char* code;  // "ja", "zh_CN"...: --lang, OLVEND_LANG and ?lang= take it
    const char* name;  // its own name: "日本語", "Deutsch"
    const Font* font;
    const char* const* locales;  // the user languages it is chosen for, nullptr-terminated
    const Message* messages;     // sorted by context, then id (as strcmp orders them)
    std::size_t messageCount;    // 0 for Japanese, the game's own language
    int pluralCount;
    const unsigned char* pluralForms;  // the form for n = 0..199; past that, that of 100 + n % 100
};

extern const Language kLanguages[];
extern const std::size_t kLanguageCount;
extern const Font kFonts[];
extern const std::size_t kFontCount;

// The two the table always starts with: the game's language, and the one a
// text falls back to when a translation lacks it.
inline constexpr int kJapanese = 0;
inline constexpr int kEnglish = 1;

}  // namespace lang
