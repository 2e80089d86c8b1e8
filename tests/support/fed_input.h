// An input whose held keys and pad bits are set by the caller before each
// frame: for programs that decide the input as they go (random play, the
// fuzzer) rather than from a script.
#pragma once

#include <cstring>

#include "platform/backend.h"

class FedInput : public platform::Input {
public:
    void pollEvents() override {}
    bool closed() const override { return false; }
    void readKeys(char keys[256]) override { std::memcpy(keys, this->keys, 256); }
    int readPad(int pad) override { return pad == 1 ? this->pad : 0; }

    void release() {
        std::memset(keys, 0, sizeof keys);
        pad = 0;
    }

    char keys[256] = {};
    int pad = 0;
};

#include "platform/offscreen/null_output.h"

// A headless output that does not even open the image files: for runs that
// restart the game thousands of times.
class QuietOutput : public platform::NullOutput {
public:
    int loadImage(const char*) override { return 0; }
};
