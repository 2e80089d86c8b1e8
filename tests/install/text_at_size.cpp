// olvend-text-at-size HEIGHT TEXT RRGGBB OUT.png: one line of text drawn as
// the game draws its texts (its font, its anti-aliased, semi-bold face) but
// with HEIGHT-pixel character cells, unscaled, at the top left of a black
// picture just large enough. The full-screen test holds a scaled window's
// text against it: text drawn at the output's own resolution, not a smaller
// one enlarged.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/offscreen/offscreen.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: olvend-text-at-size HEIGHT TEXT RRGGBB OUT.png\n");
        return 2;
    }
    const int height = std::atoi(argv[1]);
    const char* text = argv[2];
    const unsigned color = static_cast<unsigned>(std::strtoul(argv[3], nullptr, 16));
    if (height < 4 || height > 1000) {
        std::fprintf(stderr, "olvend-text-at-size: HEIGHT must be 4 to 1000\n");
        return 2;
    }
    // Wide enough for the line at any height: no character is wider than
    // its cell is high.
    const int width = height * static_cast<int>(std::strlen(text));
    platform::OffscreenOutput out;
    out.configure(width, height, "");
    if (!out.init()) return 1;
    if (!out.canvas().hasFont()) {
        std::fprintf(stderr, "olvend-text-at-size: no font\n");
        return 1;
    }
    out.setFontSize(height);
    out.setFontType(2);  // anti-aliased, as the game asks
    out.clear();
    out.drawText(0, 0, text, color);
    return out.save(argv[4]) ? 0 : 1;
}
