// The first game pad, through SDL's game controller API: opened when the
// window starts or when a pad is plugged in later, closed when pulled out.
#pragma once

#include <SDL.h>

#include "platform/pad_bits.h"

namespace platform {

class Pad {
public:
    Pad() = default;
    Pad(const Pad&) = delete;
    Pad& operator=(const Pad&) = delete;
    ~Pad() { close(); }

    // Opens the first pad already plugged in, if any. Needs
    // SDL_INIT_GAMECONTROLLER.
    void open();
    void close();
    // Follows plugging and unplugging; hand every event here.
    void handle(const SDL_Event& event);
    // The bits of the pad's current state; 0 with no pad.
    int bits() const;
    bool connected() const { return controller_ != nullptr; }

private:
    void openFirst();

    SDL_GameController* controller_ = nullptr;
    SDL_JoystickID id_ = -1;
};

}  // namespace platform
