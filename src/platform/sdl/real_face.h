// The real face: the game in an SDL2 window with keyboard, pad and music.
#pragma once

#include <functional>

namespace platform {

// Attaches the window face, runs `game` and detaches. Returns what `game`
// returned.
//
// With OLVEND_TRACE=1 in the environment the kit calls are also printed on
// standard output, for tests that drive the real window from outside: one
// JSON object per loop test, {"frame":N,"calls":[...]} with the calls made
// since the previous test (N frames run so far; frame 0 holds startup),
// {"focus":"lost"} and {"focus":"back"} around a wait in the background, and
// {"shutdown":[...]} with the calls after the loop. The game is unchanged.
int runOnRealFace(const std::function<int()>& game);

}  // namespace platform
