// What must hold of GameState after every frame, whatever the input.
// Used by the tests, the random-play test and the fuzzer; the game itself
// never calls it.
#pragma once

#include <string>

#include "state/game_state.h"

class InvariantChecker {
public:
    // Starts watching from the state as it is now (after startup).
    InvariantChecker();

    // Checks the state one frame later. Returns an empty string when all
    // holds, otherwise what broke.
    std::string afterFrame();

private:
    GameState previous_;
};
