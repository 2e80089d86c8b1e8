// The first game pad, through SDL's game controller API: opened when the
// window starts or when a pad is plugged in later, closed when pulled out.
#pragma once

#include <SDL.h>

namespace platform {

// How far the stick must lean (of 32767) before it counts as a direction.
inline constexpr int kStickDeadZone = 12000;

struct PadReading {
    int axisX = 0;  // left stick, -32768 left .. 32767 right
    int axisY = 0;  // left stick, -32768 up .. 32767 down
    bool up = false, down = false, left = false, right = false;  // D-pad
    bool a = false, b = false;
};

// The game's pad bits (platform/keys.h) for one reading.
int padBits(const PadReading& reading);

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
