/*
 * Holds at most one game controller open and turns its current state into bits. open() and a
 * device-added event both go through openFirst(), which does nothing while a pad is held; when the
 * held pad is removed, it is closed and the search runs again. bits() reads the left stick, the
 * d-pad and two buttons into a PadReading for padBits() to convert.
 */
#include "platform/sdl/pad.h"

namespace platform {

void Pad::open() { openFirst(); }

void Pad::close() {
    if (controller_ != nullptr) SDL_GameControllerClose(controller_);
    controller_ = nullptr;
    id_ = -1;
}

void Pad::openFirst() {
    if (controller_ != nullptr) return;
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        if (!SDL_IsGameController(index)) continue;
        controller_ = SDL_GameControllerOpen(index);
        // A pad that fails to open is passed over and the next index tried.
        if (controller_ != nullptr) {
            // Removal events name a pad by instance id, not by the index used for opening, so
            // handle() needs this to recognise it.
            id_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_));
            return;
        }
    }
}

void Pad::handle(const SDL_Event& event) {
    if (event.type == SDL_CONTROLLERDEVICEADDED) {
        openFirst();
    } else if (event.type == SDL_CONTROLLERDEVICEREMOVED && controller_ != nullptr && event.cdevice.which == id_) {
        close();
        openFirst();  // another pad still plugged in takes over
    }
}

int Pad::bits() const {
    if (controller_ == nullptr) return 0;
    SDL_GameController* c = controller_;
    PadReading r;
    r.axisX = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX);
    r.axisY = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY);
    r.up = SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_UP) != 0;
    r.down = SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_DOWN) != 0;
    r.left = SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_LEFT) != 0;
    r.right = SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_RIGHT) != 0;
    r.a = SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_A) != 0;
    r.b = SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_B) != 0;
    return padBits(r);
}

}  // namespace platform
