// The lines of a replay trace, as olvend-replay --trace prints them and the
// browser build's debug replay returns them:
//   {"frame":N,<every GameState field but keyState>,"calls":[<recorded calls>]}
//   {"end":"closed"|"quit"|"escape","frames":N}
// Each line ends with a newline.
#pragma once

#include <string>

#include "main/game_loop.h"
#include "platform/scripted/recorder.h"

// Frame N's line: the game's state now and the calls the recorder holds.
std::string traceFrameLine(long long frame, const platform::Recorder& recorder);
std::string traceEndLine(LoopEnd end, long long frames);
// The game's state alone as one JSON object, fields named as in the frame
// lines (no newline).
std::string stateObject();
