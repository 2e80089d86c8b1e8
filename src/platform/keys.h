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

// Keys the game never reads, which the faces treat alike (key_latch.h).
inline constexpr int KEY_INPUT_M = 0x32;
inline constexpr int KEY_INPUT_F1 = 0x3b;  // to F10 at 0x44
inline constexpr int KEY_INPUT_F10 = 0x44;
inline constexpr int KEY_INPUT_F11 = 0x57;
inline constexpr int KEY_INPUT_F12 = 0x58;
inline constexpr int KEY_INPUT_F13 = 0x64;  // to F15 at 0x66
inline constexpr int KEY_INPUT_F15 = 0x66;
inline constexpr int KEY_INPUT_LSHIFT = 0x2a;
inline constexpr int KEY_INPUT_RSHIFT = 0x36;
inline constexpr int KEY_INPUT_LCONTROL = 0x1d;
inline constexpr int KEY_INPUT_RCONTROL = 0x9d;
inline constexpr int KEY_INPUT_LALT = 0x38;
inline constexpr int KEY_INPUT_RALT = 0xb8;
inline constexpr int KEY_INPUT_LWIN = 0xdb;
inline constexpr int KEY_INPUT_RWIN = 0xdc;
