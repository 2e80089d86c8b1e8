// Keys in the game's numbering (DirectInput scan codes,
// platform/keys.h) from SDL's scancodes. SDL scancodes name key positions
// after the US layout, so a key maps by where it sits, whatever its label.
#pragma once

#include <SDL_scancode.h>

namespace platform {

// The key code (1..255) of a scancode, or 0 for a key the numbering lacks.
int keyCodeOf(SDL_Scancode scancode);

}  // namespace platform
