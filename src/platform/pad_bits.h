// A pad's state in the game's pad bits (platform/keys.h), shared by every
// face that reads a real pad (SDL's game controllers, the browser's Gamepad
// API), so that a stick leans the same distance on each.
#pragma once

namespace platform {

// How far the stick must lean (of 32767) before it counts as a direction.
inline constexpr int kStickDeadZone = 12000;

struct PadReading {
    int axisX = 0;                                               // left stick, -32768 left .. 32767 right
    int axisY = 0;                                               // left stick, -32768 up .. 32767 down
    bool up = false, down = false, left = false, right = false;  // D-pad
    bool a = false, b = false;
};

// The game's pad bits for one reading.
int padBits(const PadReading& reading);

}  // namespace platform
