// The game's entry point. "--help" and "--version" answer and exit,
// "--lang ja|en" chooses the language; every other argument is ignored.
#include <cstdio>
#include <cstring>
#include <string>

#include "language/language_choice.h"
#include "main/game_loop.h"
#include "platform/problems.h"
#include "platform/sdl/asset_pack.h"
#include "platform/sdl/real_face.h"

#ifndef OLVEND_VERSION
#define OLVEND_VERSION "unknown"
#endif

namespace {

const char kHelp[] =
    "Usage: olvend [--lang ja|en] [--help | --version]\n"
    "\n"
    "Olvend: a short exploration game, in Japanese or English. A student\n"
    "preparing for his entrance exams walks around his room and reaches one\n"
    "of three endings.\n"
    "\n"
    "Language: --lang ja or --lang en; else the environment variable\n"
    "OLVEND_LANG (ja or en); else your own language (LANGUAGE, LC_ALL,\n"
    "LC_MESSAGES, LANG; on Windows, the language Windows is shown in):\n"
    "Japanese for Japanese, for the C and POSIX locales and where none is set,\n"
    "English for any other.\n"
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
    const char* lang = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--lang") == 0) {
            lang = i + 1 < argc ? argv[++i] : "";
            continue;
        }
        if (std::strncmp(argv[i], "--lang=", 7) == 0) {
            lang = argv[i] + 7;
            continue;
        }
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::puts("olvend " OLVEND_VERSION);
            return 0;
        }
    }
    std::string problem;
    platform::setLanguage(platform::chooseLanguage(lang, problem));
    if (!problem.empty()) platform::reportProblem(problem);
    // Before the game starts: it opens "img/..." and "mp3/..." relative to
    // wherever the process stands.
    platform::enterAssetPack();
    return platform::runOnRealFace([] { return runGame().exitCode; });
}
