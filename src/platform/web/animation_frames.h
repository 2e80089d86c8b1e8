// The browser's animation frames, for the page's loop: the one piece of
// emscripten the entry point needs, so that it includes none itself.
#pragma once

namespace platform {

// Calls `tick` with the frame's time (ms) on every animation frame until it
// returns false.
void onAnimationFrames(bool (*tick)(double now));

}  // namespace platform
