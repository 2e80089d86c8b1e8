// olvend-replay: runs the game's real frame loop from startup on a script of
// inputs and prints what happened.
//
//   olvend-replay [--trace] [--assets DIR] SCRIPT
//
// SCRIPT is a path or - for standard input (format: platform/script.h).
// --trace prints one JSON object per line: frame 0 after startup, then one
// per loop iteration with every GameState field but keyState and the kit
// calls made in it. The last line says which end test stopped the loop:
//   {"end":"closed"|"quit"|"escape","frames":N}
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "main/game_loop.h"
#include "platform/backend.h"
#include "platform/null_output.h"
#include "platform/recorder.h"
#include "platform/script.h"
#include "state/state_fields.h"

namespace {

struct Options {
    bool trace = false;
    const char* assets = nullptr;
    const char* script = nullptr;
};

int usage(const char* message) {
    std::fprintf(stderr, "olvend-replay: %s\nusage: olvend-replay [--trace] [--assets DIR] SCRIPT\n", message);
    return 2;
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
    return true;
}

void printFrame(long long frame, const platform::Recorder& recorder) {
    std::string line = "{\"frame\":" + std::to_string(frame);
    for (const StateField& field : kStateFields) {
        line += ",\"";
        line += field.name;
        line += "\":";
        line += std::to_string(game.*field.member);
    }
    line += ",\"calls\":[";
    line += recorder.joined();
    line += "]}\n";
    std::fputs(line.c_str(), stdout);
}

const char* endName(LoopEnd end) {
    switch (end) {
        case LoopEnd::Quit: return "quit";
        case LoopEnd::Escape: return "escape";
        case LoopEnd::Closed: break;
    }
    return "closed";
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
            std::fprintf(stderr, "olvend-replay: cannot open script \"%s\": %s\n", options.script, std::strerror(errno));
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

    platform::ScriptInput input(std::move(script));
    platform::NullOutput output;
    platform::Recorder recorder;
    platform::attach(&input, &output, options.trace ? &recorder : nullptr);

    LoopHooks hooks;
    if (options.trace) {
        hooks.afterStartup = [&] {
            printFrame(0, recorder);
            recorder.clear();
        };
        hooks.afterFrame = [&](long long frame) {
            printFrame(frame, recorder);
            recorder.clear();
        };
    }
    const GameRun run = runGame(hooks);
    platform::detach();
    if (!run.started) return run.exitCode;
    std::printf("{\"end\":\"%s\",\"frames\":%lld}\n", endName(run.end), run.frames);
    return 0;
}
