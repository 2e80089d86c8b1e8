#include "input/input.h"

#include <climits>

#include "platform/keys.h"
#include "platform/kit.h"
#include "state/game_state.h"

namespace {

struct Control {
    std::int32_t GameState::*counter;
    int firstKey;
    int padBit;     // 0: none
    int secondKey;  // -1: none; tested after the pad
};

// In the order the counters are brought up to date; no counter depends on
// another, so the order only matters for reading.
constexpr Control kControls[] = {
    {&GameState::holdMenu, KEY_INPUT_X, PAD_INPUT_3, -1},
    {&GameState::holdZ, KEY_INPUT_Z, 0, -1},
    {&GameState::holdUp, KEY_INPUT_UP, PAD_INPUT_UP, KEY_INPUT_W},
    {&GameState::holdDown, KEY_INPUT_DOWN, PAD_INPUT_DOWN, KEY_INPUT_S},
    {&GameState::holdEnter, KEY_INPUT_RETURN, PAD_INPUT_2, -1},
};

struct Direction {
    int letterKey;
    int arrowKey;
    int padBit;
};

// Indexed by facing.
constexpr Direction kDirections[] = {
    {KEY_INPUT_D, KEY_INPUT_RIGHT, PAD_INPUT_RIGHT},
    {KEY_INPUT_A, KEY_INPUT_LEFT, PAD_INPUT_LEFT},
    {KEY_INPUT_W, KEY_INPUT_UP, PAD_INPUT_UP},
    {KEY_INPUT_S, KEY_INPUT_DOWN, PAD_INPUT_DOWN},
};

bool keyDown(int code) { return game.keyState[code] != 0; }

bool controlHeld(const Control& control) {
    if (keyDown(control.firstKey)) return true;
    if (control.padBit != 0 && (GetJoypadInputState(1) & control.padBit) != 0) return true;
    return control.secondKey >= 0 && keyDown(control.secondKey);
}

}  // namespace

void sampleInput() {
    GetHitKeyStateAll(game.keyState);
    for (const Control& control : kControls) {
        std::int32_t& count = game.*control.counter;
        if (!controlHeld(control)) {
            count = 0;
        } else if (count < INT32_MAX) {
            // Counts on for as long as the control is held; it stops at the
            // largest value rather than overflow after 2^31 frames (a year
            // and more at 60 frames per second).
            ++count;
        }
    }
}

bool isRepeatTick(std::int32_t holdCount) { return holdCount == 1 || (holdCount > 0 && holdCount % 20 == 0); }

bool confirmPressed() { return game.holdEnter == 1 || game.holdZ == 1; }

bool menuPressed() { return game.holdMenu == 1; }

bool directionHeld(std::int32_t facing) {
    if (facing < 0 || facing > 3) return false;
    const Direction& direction = kDirections[facing];
    return keyDown(direction.letterKey) || keyDown(direction.arrowKey) ||
           (GetJoypadInputState(1) & direction.padBit) != 0;
}
