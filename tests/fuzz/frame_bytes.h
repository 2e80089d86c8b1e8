// The fuzzer's frame encoding, shared with the tool that turns the scripted
// playthroughs into its seed corpus.
#pragma once

#include <cstdint>
#include <string>

#include "platform/scripted/script.h"
#include "support/fed_input.h"

// The controls in bit order.
inline constexpr const char* kControls[] = {"Return",   "Z",        "X",         "Up",     "Down",  "Left",
                                            "Right",    "W",        "A",         "S",      "D",     "Escape",
                                            "pad:down", "pad:left", "pad:right", "pad:up", "pad:a", "pad:b"};
// Has to match the length of kControls. The 18 control bits leave 6 of a frame's 24 for the
// repeat, hence the 64 below.
inline constexpr int kControlCount = 18;
inline constexpr int kMaxRepeat = 64;

struct FrameBytes {
    std::uint32_t held;
    int frames;
};

// Low byte first. The stored repeat is one less than the count, so bytes 01 00 04 give the word
// 0x040001: Return held for 1 + 1 = 2 frames.
inline FrameBytes decodeFrame(const std::uint8_t* bytes) {
    const std::uint32_t word = bytes[0] | (bytes[1] << 8) | (static_cast<std::uint32_t>(bytes[2]) << 16);
    return {word & ((1u << kControlCount) - 1), static_cast<int>(word >> kControlCount) + 1};
}

// Inverse of decodeFrame for frames 1 to 64 and held within 18 bits; 65 would put its bit past the
// third byte and decode as 1.
inline void encodeFrame(std::uint32_t held, int frames, std::string& out) {
    const std::uint32_t word = held | (static_cast<std::uint32_t>(frames - 1) << kControlCount);
    out += static_cast<char>(word & 0xff);
    out += static_cast<char>((word >> 8) & 0xff);
    out += static_cast<char>((word >> 16) & 0xff);
}

// Releases first, so nothing held in the previous frame carries over.
inline void applyControls(FedInput& input, std::uint32_t held) {
    input.release();
    for (int i = 0; i < kControlCount; ++i) {
        if (((held >> i) & 1u) == 0) continue;
        int key = -1;
        int padBit = 0;
        platform::controlByName(kControls[i], key, padBit);
        if (key >= 0) input.keys[key] = 1;
        input.pad |= padBit;
    }
}
