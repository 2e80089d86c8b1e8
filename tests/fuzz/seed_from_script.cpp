// Turns a replay script into a fuzzer input with the same frames:
//   olvend-fuzz-seed SCRIPT OUT
#include <cstdio>
#include <fstream>
#include <string>

#include "fuzz/frame_bytes.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: olvend-fuzz-seed SCRIPT OUT\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    platform::Script script;
    std::string error;
    // A file that did not open skips the parse, so `error` is still empty then and the message
    // below says "cannot open" instead.
    if (!in || !platform::parseScript(in, script, error)) {
        std::fprintf(stderr, "olvend-fuzz-seed: %s: %s\n", argv[1], in ? error.c_str() : "cannot open");
        return 2;
    }
    std::string bytes;
    for (const platform::ScriptStep& step : script.steps) {
        if (step.count == 0) break;  // a close ends the input
        // Bit i stands for kControls[i], set when one of the step's keys or its pad bit matches
        // that control. Several sources for one control still set a single bit.
        std::uint32_t held = 0;
        for (int i = 0; i < kControlCount; ++i) {
            int key = -1;
            int padBit = 0;
            platform::controlByName(kControls[i], key, padBit);
            for (int k : step.keys) held |= (k == key) ? 1u << i : 0u;
            if (padBit != 0 && (step.pad & padBit) != 0) held |= 1u << i;
        }
        // Splits a long step into chunks of at most kMaxRepeat frames: a count of 2 * kMaxRepeat +
        // 1 is encoded as kMaxRepeat, kMaxRepeat and 1.
        for (std::int64_t left = step.count; left > 0; left -= kMaxRepeat) {
            encodeFrame(held, static_cast<int>(left < kMaxRepeat ? left : kMaxRepeat), bytes);
        }
    }
    std::ofstream(argv[2], std::ios::binary) << bytes;
    return 0;
}
