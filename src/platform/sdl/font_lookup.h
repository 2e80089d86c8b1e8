// Finds the face every text of the game is drawn in: IPAGothic, a fixed-pitch
// Japanese Gothic face.
#pragma once

#include <string>

namespace platform {

// The file IPAGothic ships in on Debian (fonts-ipafont-gothic, which the
// game's package depends on).
inline constexpr const char* kSystemFontFile = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
// Where a game that carries its own copy keeps it, beside the executable
// (the Windows zip: Windows has no Japanese fixed-pitch face to rely on).
inline constexpr const char* kBundledFontFile = "font/ipag.ttf";

struct FontChoice {
    std::string file;      // empty when nothing usable was found
    std::string problem;   // where it looked, when it found nothing
};

// The copy beside the executable if there is one, else the system's. Named
// files rather than a font matcher's best guess: the game's layout is drawn
// for this face's metrics, and the same file serves every platform.
FontChoice findGameFont();

}  // namespace platform
