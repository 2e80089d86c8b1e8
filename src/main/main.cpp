// The game's entry point. "--help" and "--version" answer and exit; every
// other argument is ignored.
#include <cstdio>
#include <cstring>

#include "main/game_loop.h"
#include "platform/sdl/asset_pack.h"
#include "platform/sdl/real_face.h"

#ifndef OLVEND_VERSION
#define OLVEND_VERSION "unknown"
#endif

namespace {

const char kHelp[] =
    "Usage: olvend [--help | --version]\n"
    "\n"
    "Olvend: a short exploration game in Japanese. A student preparing for his\n"
    "entrance exams walks around his room and reaches one of three endings.\n"
    "\n"
    "Controls: arrow keys or W A S D to walk, Return (pad A) to examine and\n"
    "confirm, Z to confirm, X (pad B) for the menu, Escape to quit.\n"
    "F11 or Alt+Return switches between the window and full screen; the\n"
    "window can be resized and the picture keeps its shape.\n"
    "M mutes the music and brings it back.\n"
    "\n"
    "Pictures and music are read from the folders \"img\" and \"mp3\" of the\n"
    "current directory. Where it has neither, the installed ones are used.\n"
    "\n"
    "Any other argument is ignored.\n";

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::puts("olvend " OLVEND_VERSION);
            return 0;
        }
    }
    // Before the game starts: it opens "img/..." and "mp3/..." relative to
    // wherever the process stands.
    platform::enterAssetPack();
    return platform::runOnRealFace([] { return runGame().exitCode; });
}
