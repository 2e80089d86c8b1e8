// Finds the face every text of the game is drawn in: IPAGothic, a fixed-pitch
// Japanese Gothic face; or, for English, its proportional sibling IPAPGothic
// (the same family and look, with letters as wide as each is).
#pragma once

#include <string>

namespace platform {

// The files IPAGothic and IPAPGothic ship in on Debian (fonts-ipafont-gothic,
// which the game's package depends on). Windows has no such files: there the
// game's own copies are the only ones, and its messages name no Linux path.
#ifdef _WIN32
inline constexpr const char* kSystemFontFile = "";
inline constexpr const char* kSystemEnglishFontFile = "";
#else
inline constexpr const char* kSystemFontFile = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
inline constexpr const char* kSystemEnglishFontFile = "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf";
#endif
// Where a game that carries its own copies keeps them, beside the executable
// (the Windows zip: Windows has no Japanese fixed-pitch face to rely on).
inline constexpr const char* kBundledFontFile = "font/ipag.ttf";
inline constexpr const char* kBundledEnglishFontFile = "font/ipagp.ttf";

struct FontChoice {
    std::string file;     // empty when nothing usable was found
    std::string problem;  // where it looked, when it found nothing
    std::string wanted;   // then the file to name as missing: the game's own copy
};

// The face of the language texts are shown in (platform::language()): the
// copy beside the executable if there is one, else the system's. Named
// files rather than a font matcher's best guess: the game's layout is drawn
// for these faces' metrics, and the same files serve every platform.
FontChoice findGameFont();

}  // namespace platform
