// olvend-replay: runs the game's real frame loop from startup on a script of
// inputs and prints what happened.
//
//   olvend-replay [--trace] [--assets DIR] [--shot N=FILE.png ...] [--size WxH] [--render] [--pacing]
//                 [--lang CODE] SCRIPT
//
// SCRIPT is a path or - for standard input (format: platform/scripted/script.h).
// --trace prints one JSON object per line: frame 0 after startup, then one
// per loop iteration with every GameState field but keyState and the kit
// calls made in it. The last line says which end test stopped the loop:
//   {"end":"closed"|"quit"|"escape","frames":N}
//
// Frames are drawn nowhere unless asked:
// --shot N=FILE.png draws offscreen (no display needed) and saves the frame
//   that loop iteration N (1 = the first) drew; may be given many times.
//   A relative FILE is relative to where olvend-replay was started.
// --size WxH draws the shots (or --render's frames) on a surface of that
//   size, the picture scaled to fit as in a window of that size.
// --render draws every frame offscreen without saving any, and prints on
//   stderr what a frame cost: "render: F frames, mean M ms, p99 P ms".
// --pacing draws in a real window (needs a display) paced as the game is,
//   and prints on stderr the frame rate achieved, the spread of frame
//   times and the frames presented (a still screen is not presented again):
//   "pacing: renderer=NAME frames=F presented=P fps=R p50=A ms p99=B ms
//   worst=C ms". Under Xvfb: xvfb-run -a olvend-replay --pacing SCRIPT
// --lang CODE draws the texts in that language: Japanese unless asked,
//   whatever the machine's locale, so that pictures compare alike anywhere.
// None of them changes what is printed on stdout.
#include <unistd.h>

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "language/language_choice.h"
#include "language/translation.h"
#include "main/game_loop.h"
#include "main/trace.h"
#include "platform/backend.h"
#include "platform/offscreen/null_output.h"
#include "platform/offscreen/offscreen.h"
#include "platform/scripted/recorder.h"
#include "platform/scripted/script.h"
#include "platform/sdl/frame_pace.h"
#include "platform/sdl/script_in_window.h"
#include "platform/sdl/sdl_window.h"

namespace {

struct Options {
    bool trace = false;
    const char* assets = nullptr;
    const char* script = nullptr;
    std::map<long long, std::vector<std::string>> shots;  // iteration -> files
    bool render = false;
    bool pacing = false;
    int language = lang::kJapanese;
    int width = 0;  // 0: the picture's own size
    int height = 0;
};

int usage(const char* message) {
    std::fprintf(stderr,
                 "olvend-replay: %s\nusage: olvend-replay [--trace] [--assets DIR] [--shot N=FILE.png ...] "
                 "[--size WxH] [--render] [--pacing] [--lang CODE] SCRIPT\n",
                 message);
    return 2;
}

// "N=FILE" with N >= 1.
bool parseShot(const char* text, Options& options, std::string& error) {
    const char* equals = std::strchr(text, '=');
    char* end = nullptr;
    const long long frame = std::strtoll(text, &end, 10);
    if (equals == nullptr || end != equals || equals == text || frame < 1 || frame == LLONG_MAX || equals[1] == '\0') {
        error = std::string("--shot needs N=FILE.png with N >= 1, not \"") + text + "\"";
        return false;
    }
    std::string file = equals + 1;
    // The assets directory becomes the working directory; shots stay where
    // the user meant them.
    if (file[0] != '/') {
        char* here = getcwd(nullptr, 0);
        if (here != nullptr) {
            file = std::string(here) + "/" + file;
            std::free(here);
        }
    }
    options.shots[frame].push_back(file);
    return true;
}

bool parseOptions(int argc, char** argv, Options& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--trace") == 0) {
            options.trace = true;
        } else if (std::strcmp(arg, "--assets") == 0) {
            if (++i >= argc) {
                error = "--assets needs a directory";
                return false;
            }
            options.assets = argv[i];
        } else if (std::strcmp(arg, "--shot") == 0) {
            if (++i >= argc) {
                error = "--shot needs N=FILE.png";
                return false;
            }
            if (!parseShot(argv[i], options, error)) return false;
        } else if (std::strcmp(arg, "--size") == 0) {
            char tail = 0;
            if (++i >= argc || std::sscanf(argv[i], "%dx%d%c", &options.width, &options.height, &tail) != 2 ||
                options.width < 1 || options.height < 1 || options.width > 16384 || options.height > 16384) {
                error = "--size needs WxH, as 1920x1080";
                return false;
            }
        } else if (std::strcmp(arg, "--lang") == 0) {
            const auto language = ++i < argc ? lang::languageNamed(argv[i]) : std::nullopt;
            if (!language) {
                error = "--lang needs one of " + lang::languageCodes();
                return false;
            }
            options.language = *language;
        } else if (std::strcmp(arg, "--render") == 0) {
            options.render = true;
        } else if (std::strcmp(arg, "--pacing") == 0) {
            options.pacing = true;
        } else if (arg[0] == '-' && arg[1] != '\0') {
            error = std::string("unknown option ") + arg;
            return false;
        } else if (options.script != nullptr) {
            error = "only one script may be given";
            return false;
        } else {
            options.script = arg;
        }
    }
    if (options.script == nullptr) {
        error = "no script given";
        return false;
    }
    if (options.pacing && (options.render || !options.shots.empty())) {
        error = "--pacing draws in a window; it cannot be combined with --shot or --render";
        return false;
    }
    return true;
}

void printFrame(long long frame, const platform::Recorder& recorder) {
    std::fputs(traceFrameLine(frame, recorder).c_str(), stdout);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!parseOptions(argc, argv, options, error)) return usage(error.c_str());

    platform::Script script;
    bool parsed = false;
    if (std::strcmp(options.script, "-") == 0) {
        parsed = platform::parseScript(std::cin, script, error);
    } else {
        std::ifstream file(options.script);
        if (!file) {
            std::fprintf(stderr, "olvend-replay: cannot open script \"%s\": %s\n", options.script,
                         std::strerror(errno));
            return 2;
        }
        parsed = platform::parseScript(file, script, error);
    }
    if (!parsed) {
        std::fprintf(stderr, "olvend-replay: %s: %s\n", options.script, error.c_str());
        return 2;
    }
    if (options.assets != nullptr && chdir(options.assets) != 0) {
        std::fprintf(stderr, "olvend-replay: cannot change to assets directory \"%s\": %s\n", options.assets,
                     std::strerror(errno));
        return 2;
    }

    lang::setLanguage(options.language);
    platform::ScriptInput input(std::move(script));
    platform::NullOutput nullOutput;
    platform::OffscreenOutput offscreen;
    offscreen.useOutputSize(options.width, options.height);
    platform::SdlWindow window;
    platform::ScriptInWindow windowInput(input, window);
    platform::Output* output = &nullOutput;
    platform::Input* frames = &input;
    if (options.pacing) {
        output = &window;
        frames = &windowInput;
    } else if (options.render || !options.shots.empty()) {
        output = &offscreen;
    }
    platform::Recorder recorder;
    platform::attach(frames, output, options.trace ? &recorder : nullptr);

    bool shotsOk = true;
    std::vector<double> frameCost;
    platform::SdlTime clock;
    double frameStart = 0.0;
    LoopHooks hooks;
    hooks.afterStartup = [&] {
        if (options.trace) {
            printFrame(0, recorder);
            recorder.clear();
        }
        frameStart = clock.nowMs();
    };
    hooks.afterFrame = [&](long long frame) {
        if (options.render) {
            const double now = clock.nowMs();
            frameCost.push_back(now - frameStart);
            frameStart = now;
        }
        if (options.trace) {
            printFrame(frame, recorder);
            recorder.clear();
        }
        const auto shot = options.shots.find(frame);
        if (shot != options.shots.end()) {
            for (const std::string& file : shot->second) shotsOk = offscreen.save(file.c_str()) && shotsOk;
            options.shots.erase(shot);
        }
        if (options.render) frameStart = clock.nowMs();  // saving is not drawing
    };
    const GameRun run = runGame(hooks);
    std::vector<double> intervals;
    long long presented = 0;
    if (options.pacing && window.pace() != nullptr) {
        intervals = window.pace()->intervals();
        presented = window.presented();
    }
    platform::detach();
    if (!run.started) return run.exitCode;
    std::fputs(traceEndLine(run.end, run.frames).c_str(), stdout);
    std::fflush(stdout);
    if (options.render) {
        const platform::PacingFigures cost = platform::pacingFigures(frameCost);
        const double mean = cost.fps > 0.0 ? 1000.0 / cost.fps : 0.0;
        std::fprintf(stderr, "render: %zu frames, mean %.3f ms, p99 %.3f ms\n", cost.frames, mean, cost.p99);
    }
    if (options.pacing) {
        const platform::PacingFigures figures = platform::pacingFigures(intervals);
        std::fprintf(stderr,
                     "pacing: renderer=%s frames=%zu presented=%lld fps=%.2f p50=%.2f ms p99=%.2f ms worst=%.2f ms\n",
                     window.rendererName().c_str(), figures.frames, presented, figures.fps, figures.p50, figures.p99,
                     figures.worst);
    }
    for (const auto& missed : options.shots) {
        for (const std::string& file : missed.second) {
            std::fprintf(stderr, "olvend-replay: the run ended before frame %lld; \"%s\" not written\n", missed.first,
                         file.c_str());
        }
        shotsOk = false;
    }
    return shotsOk ? 0 : 1;
}
