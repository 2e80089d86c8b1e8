// The keyboard snapshot in the game's key numbering (DirectInput scan codes,
// platform/keys.h) from SDL's scancodes. SDL scancodes name key positions
// after the US layout, so a key maps by where it sits, whatever its label.
#pragma once

#include <SDL_scancode.h>

namespace platform {

// The key code (1..255) of a scancode, or 0 for a key the numbering lacks.
int keyCodeOf(SDL_Scancode scancode);

// Fills `keys` (256 bytes) from SDL's keyboard state array (`count`
// entries, as SDL_GetKeyboardState gives it): 1 for each key down, else 0.
void keySnapshot(const Uint8* state, int count, char keys[256]);

}  // namespace platform
