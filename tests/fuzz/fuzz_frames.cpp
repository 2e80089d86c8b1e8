// libFuzzer target: the bytes are frames of held controls, played through
// the real update and drawing from startup, on the recorded face. Any broken
// invariant aborts, and the sanitizers catch the rest.
//
// Each frame is 3 bytes: bits 0-17 the held controls (the order of
// kControls in frame_bytes.h), bits 18-23 how many frames (1-64) to hold them.
#include <cstdio>
#include <cstdlib>

#include "fuzz/frame_bytes.h"
#include "main/game_loop.h"
#include "platform/scripted/recorder.h"
#include "support/fed_input.h"
#include "support/invariants.h"

namespace {

long long framesFuzzed = 0;

void reportFrames() { std::fprintf(stderr, "olvend-fuzz: %lld frames played\n", framesFuzzed); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::atexit(reportFrames);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FedInput input;
    QuietOutput output;
    platform::Recorder recorder;
    platform::attach(&input, &output, &recorder);
    game = GameState{};
    if (!startGame()) std::abort();
    InvariantChecker checker;
    LoopEnd end;
    long long frame = 0;
    for (std::size_t at = 0; at + 3 <= size; at += 3) {
        const FrameBytes step = decodeFrame(data + at);
        for (int repeat = 0; repeat < step.frames; ++repeat) {
            applyControls(input, step.held);
            if (loopShouldEnd(end)) goto done;
            recorder.clear();
            runFrame();
            ++frame;
            ++framesFuzzed;
            const std::string broken = checker.afterFrame();
            if (!broken.empty()) {
                std::fprintf(stderr, "invariant broken at frame %lld: %s\n", frame, broken.c_str());
                std::abort();
            }
        }
    }
done:
    shutdownGame();
    platform::detach();
    return 0;
}
