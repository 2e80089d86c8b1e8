// Scripted input: which keys and pad bits are held in each frame.
//
// Text form, one step a line:  COUNT [CONTROL ...]   or   close
//   COUNT (>= 1) frames with exactly these controls held, nothing else.
//   Controls: Return Z X Escape Up Down Left Right W A S D, and the first
//   pad's pad:down pad:left pad:right pad:up pad:a pad:b.
//   "close": the window reports closed at the next loop test.
// Blank lines and lines starting with # are ignored. When the script is
// used up the window reports closed.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"

namespace platform {

struct ScriptStep {
    std::int64_t count = 0;  // frames; 0 marks a close step
    std::vector<int> keys;   // key codes held
    int pad = 0;             // pad bits held
};

struct Script {
    std::vector<ScriptStep> steps;
};

// Parses a whole script. On a bad line returns false and sets `error` to a
// message naming the line.
// The text form reads the lines of `text`; the stream form reads the stream
// to its end (script_stream.cpp, apart so that a build without streams
// leaves them out).
bool parseScript(std::string_view text, Script& script, std::string& error);
bool parseScript(std::istream& in, Script& script, std::string& error);

// Looks up a control name of the script language: a key code (>= 0) or a pad
// bit in `pad`. False for an unknown name.
bool controlByName(const std::string& name, int& keyCode, int& padBit);

class ScriptInput : public Input {
public:
    explicit ScriptInput(Script script) : script_(std::move(script)) {}
    // Moves on to the step that holds the frame about to run.
    void pollEvents() override;
    bool closed() const override { return closed_; }
    void readKeys(char keys[256]) override;
    int readPad(int pad) override;

private:
    Script script_;
    std::size_t step_ = 0;         // step of the current frame
    std::int64_t usedInStep_ = 0;  // frames of that step already admitted
    bool started_ = false;
    bool closed_ = false;
};

}  // namespace platform
