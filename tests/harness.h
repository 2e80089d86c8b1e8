// Drives the real game loop on the recorded face: a script of held controls
// in, every kit call and the whole state of every frame out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "main/game_loop.h"
#include "platform/offscreen/null_output.h"
#include "platform/problems.h"
#include "platform/scripted/recorder.h"
#include "platform/scripted/script.h"
#include "state/game_state.h"

struct FrameRecord {
    GameState state;
    std::vector<std::string> calls;
};

// Changes to a directory of tiny stand-in images, one per file of the image
// table, made once per process, so that the trace names every image.
void useStandInImages();

class Harness {
public:
    // Attaches the recorded face with `script` as input, zeroes the game
    // state as at process start and runs startup. Startup calls end up in
    // startupCalls.
    explicit Harness(std::string_view script);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // Runs the loop test and, unless the loop ends, one frame. False when
    // the loop ended (then `end` says why).
    bool step();
    // Steps up to n frames; returns how many ran.
    int steps(int n);
    // Steps until the loop ends.
    void finish();

    const std::vector<std::string>& lastCalls() const { return frames.back().calls; }

    // What the game said of its files: most tests run where there is no
    // pack, and every picture is named missing here instead of on stderr.
    platform::ProblemLog problems;
    std::vector<std::string> startupCalls;
    std::vector<FrameRecord> frames;  // one per frame run
    LoopEnd end = LoopEnd::Closed;
    bool ended = false;

private:
    platform::ScriptInput input_;
    platform::NullOutput output_;
    platform::Recorder recorder_;
};

// Puts the game in a play in progress: the player at (x, y) with `facing`,
// the monologue dismissed (or a message open with inDialogue 1).
void standAt(std::int32_t x, std::int32_t y, std::int32_t facing = FacingUp, std::int32_t inDialogue = 0);

// Builds a script line by line: each entry "COUNT CONTROLS...".
std::string script(std::initializer_list<std::string_view> lines);

// A call as the recorder writes it, for readable expectations.
std::string drawString(int x, int y, std::string_view text, std::string_view color);

// True when `calls` holds `call`.
bool hasCall(const std::vector<std::string>& calls, std::string_view call);

// The calls whose name is `name`.
std::vector<std::string> callsNamed(const std::vector<std::string>& calls, std::string_view name);

// The music calls of every frame of a harness, in order.
std::vector<std::string> musicCalls(const Harness& harness);
