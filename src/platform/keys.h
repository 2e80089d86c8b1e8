// Key codes of the keyboard snapshot (the scan-code numbering the game's
// tables were written in) and the bits of the first pad's state.
#pragma once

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

inline constexpr int PAD_INPUT_DOWN = 0x01;
inline constexpr int PAD_INPUT_LEFT = 0x02;
inline constexpr int PAD_INPUT_RIGHT = 0x04;
inline constexpr int PAD_INPUT_UP = 0x08;
inline constexpr int PAD_INPUT_2 = 0x20;  // second button, "A" on the how-to-play screen
inline constexpr int PAD_INPUT_3 = 0x40;  // third button, "B"
