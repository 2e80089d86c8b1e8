// Finds the face every text of the game is drawn in: a fixed-pitch Japanese
// Gothic face, IPAGothic where it is installed.
#pragma once

#include <string>

namespace platform {

// The file IPAGothic ships in on Debian (fonts-ipafont-gothic); used when
// fontconfig offers nothing suitable.
inline constexpr const char* kFallbackFontFile = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

struct FontChoice {
    std::string file;      // empty when nothing usable was found
    std::string problem;   // why fontconfig's match was passed over, if it was
};

// Asks fontconfig for a fixed-pitch Japanese Gothic face. fontconfig always
// answers with some font, so the match is checked: it must hold Japanese
// (あ and 漢 at least) and be fixed- or dual-width. Otherwise the IPAGothic
// file is taken if it exists.
FontChoice findGameFont();

}  // namespace platform
