// The real face: an SDL2 window with keyboard, pad and music.
#pragma once

#include <functional>

namespace platform {

// Attaches the window face, runs `game` and detaches. Returns what `game`
// returned.
int runOnRealFace(const std::function<int()>& game);

}  // namespace platform
