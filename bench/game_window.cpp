// olvend-bench-window [--full-screen] SCRIPT: the game as it ships (the real
// frame loop on the real window face, paced by it) with its input taken from
// a script rather than the keyboard, run from the asset folder; with
// --full-screen, switched to full screen (as by F11) once started, and the
// first frame drawn sharp at the new scale told. Reports as
// window_protocol.h says.
#include <cstdio>
#include <cstring>
#include <fstream>

#include "main/game_loop.h"
#include "platform/backend.h"
#include "platform/scripted/script.h"
#include "platform/sdl/frame_pace.h"
#include "platform/sdl/script_in_window.h"
#include "platform/sdl/sdl_window.h"
#include "window_protocol.h"

int main(int argc, char** argv) {
    const bool fullScreen = argc == 3 && std::strcmp(argv[1], "--full-screen") == 0;
    if (argc != 2 && !fullScreen) {
        std::fprintf(stderr, "usage: olvend-bench-window [--full-screen] SCRIPT\n");
        return 2;
    }
    const char* scriptPath = argv[argc - 1];
    std::ifstream file(scriptPath);
    platform::Script script;
    std::string error;
    if (!file || !platform::parseScript(file, script, error)) {
        std::fprintf(stderr, "olvend-bench-window: %s: %s\n", scriptPath, error.c_str());
        return 2;
    }
    platform::ScriptInput scripted(std::move(script));
    platform::SdlWindow window;
    platform::ScriptInWindow input(scripted, window);
    platform::attach(&input, &window);
    long long played = -1;
    LoopHooks hooks;
    if (fullScreen) {
        hooks.afterStartup = [&] {
            window.toggleFullscreen();
            bench::sayNow("switch");
        };
    }
    // The new scale may first be drawn stretched, then sharp once everything
    // is made again at it.
    bool sharpTold = false;
    hooks.afterFrame = [&](long long frame) {
        if (frame == 1) bench::sayNow("first");
        if (fullScreen && !sharpTold && window.canvas().scale() != 1.0 && window.sharp()) {
            bench::sayNow("sharp");
            sharpTold = true;
        }
        if (frame == 1 + bench::kPlayedFrames) {
            played = frame;
            bench::sayPlayedAndWait();
            input.stop = true;
        }
    };
    const GameRun run = runGame(hooks);
    platform::detach();
    if (!run.started || played < 0 || window.pace() == nullptr) {
        std::fprintf(stderr, "olvend-bench-window: the game ended after %lld frames\n", run.frames);
        return 1;
    }
    std::vector<double> intervals = window.pace()->intervals();
    if (intervals.size() > static_cast<std::size_t>(bench::kPlayedFrames)) intervals.resize(bench::kPlayedFrames);
    const platform::PacingFigures figures = platform::pacingFigures(intervals);
    bench::sayPacing(figures.fps, figures.p50, figures.p99);
    return 0;
}
