// Key codes of the keyboard snapshot (the scan-code numbering the game's
// tables were written in) and the bits of the first pad's state.
#pragma once

// The pad bits (PAD_INPUT_DOWN...), which the page's on-screen pad uses too,
// come from the table the faces share (shared_constants.txt).
#include "platform/shared_constants.h"

inline constexpr int KEY_INPUT_ESCAPE = 1;
inline constexpr int KEY_INPUT_W = 17;
inline constexpr int KEY_INPUT_RETURN = 28;
inline constexpr int KEY_INPUT_A = 30;
inline constexpr int KEY_INPUT_S = 31;
inline constexpr int KEY_INPUT_D = 32;
inline constexpr int KEY_INPUT_Z = 44;
inline constexpr int KEY_INPUT_X = 45;
inline constexpr int KEY_INPUT_UP = 200;
inline constexpr int KEY_INPUT_LEFT = 203;
inline constexpr int KEY_INPUT_RIGHT = 205;
inline constexpr int KEY_INPUT_DOWN = 208;
