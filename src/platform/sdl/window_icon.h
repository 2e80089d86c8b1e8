// The game's icon on its window (title bar, task bar, window switcher),
// from packaging/olvend.png, which the build puts inside the program.
#pragma once

#include <SDL.h>

namespace platform {

// Gives `window` the icon; if it cannot be decoded, says so in one line on
// stderr and the window keeps the desktop's default.
void setWindowIcon(SDL_Window* window);

}  // namespace platform
