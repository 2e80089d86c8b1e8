// Finds the face the texts of the player's language are drawn in
// (po/fonts.tsv): IPAGothic, a fixed-pitch Japanese Gothic face, for the
// game's Japanese; Noto Sans for English and the other languages in Latin
// letters; DejaVu Sans for Russian; Noto Sans CJK for Chinese and Korean,
// in the variant of the language.
#pragma once

#include <string>

namespace platform {

// Where a game that carries its own fonts keeps them, beside the executable
// (the Windows zip: Windows has none of these faces to rely on): subsets
// named as each font's shipped subset, font/olvend-gothic.ttf and so on.
inline constexpr const char* kBundledFontFolder = "font/";

struct FontChoice {
    std::string file;     // empty when nothing usable was found
    int index = 0;        // the face's index in the file (a collection holds several)
    std::string problem;  // where it looked, when it found nothing
    std::string wanted;   // then the file to name as missing: the game's own copy
};

// The face of the language texts are shown in (lang::current()): the copy
// beside the executable if there is one, else the system's (on Debian; a
// Windows build names no Linux path). Named files rather than a font
// matcher's best guess: the game's layout is drawn for these faces'
// metrics, and the same files serve every platform.
FontChoice findGameFont();

}  // namespace platform
