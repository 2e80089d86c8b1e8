/*
 * Turns an SDL scancode into the game's one-byte key code with a single array read. The mapping is
 * written as a list of pairs, which is spread at compile time into a table indexed by scancode, so
 * no lookup searches the list. Scancodes the list leaves out keep the value 0, which callers get
 * as "no such key". Nothing here changes at run time, so there is no setup call to make first.
 */
#include "platform/sdl/sdl_keys.h"

#include <array>
#include <cstring>

namespace platform {
namespace {

// One row of the mapping. Several scancodes may share a code (BACKSLASH and NONUSHASH both give
// 0x2b), so a code can't be turned back into one scancode.
struct KeyPair {
    // Used as the table's index, so it must be below SDL_NUM_SCANCODES.
    SDL_Scancode scancode;
    // Must not be 0, which stands for a missing key. Unsigned, because codes such as 0xc8 lie
    // above what a signed byte holds.
    unsigned char code;
};

// Every key of a 106-key Japanese and a 104/105-key US or ISO keyboard,
// plus the common media and browser keys.
constexpr KeyPair kKeys[] = {
    {SDL_SCANCODE_ESCAPE, 0x01},
    {SDL_SCANCODE_1, 0x02},
    {SDL_SCANCODE_2, 0x03},
    {SDL_SCANCODE_3, 0x04},
    {SDL_SCANCODE_4, 0x05},
    {SDL_SCANCODE_5, 0x06},
    {SDL_SCANCODE_6, 0x07},
    {SDL_SCANCODE_7, 0x08},
    {SDL_SCANCODE_8, 0x09},
    {SDL_SCANCODE_9, 0x0a},
    {SDL_SCANCODE_0, 0x0b},
    {SDL_SCANCODE_MINUS, 0x0c},
    {SDL_SCANCODE_EQUALS, 0x0d},
    {SDL_SCANCODE_BACKSPACE, 0x0e},
    {SDL_SCANCODE_TAB, 0x0f},
    {SDL_SCANCODE_Q, 0x10},
    {SDL_SCANCODE_W, 0x11},
    {SDL_SCANCODE_E, 0x12},
    {SDL_SCANCODE_R, 0x13},
    {SDL_SCANCODE_T, 0x14},
    {SDL_SCANCODE_Y, 0x15},
    {SDL_SCANCODE_U, 0x16},
    {SDL_SCANCODE_I, 0x17},
    {SDL_SCANCODE_O, 0x18},
    {SDL_SCANCODE_P, 0x19},
    {SDL_SCANCODE_LEFTBRACKET, 0x1a},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1b},
    {SDL_SCANCODE_RETURN, 0x1c},
    {SDL_SCANCODE_LCTRL, 0x1d},
    {SDL_SCANCODE_A, 0x1e},
    {SDL_SCANCODE_S, 0x1f},
    {SDL_SCANCODE_D, 0x20},
    {SDL_SCANCODE_F, 0x21},
    {SDL_SCANCODE_G, 0x22},
    {SDL_SCANCODE_H, 0x23},
    {SDL_SCANCODE_J, 0x24},
    {SDL_SCANCODE_K, 0x25},
    {SDL_SCANCODE_L, 0x26},
    {SDL_SCANCODE_SEMICOLON, 0x27},
    {SDL_SCANCODE_APOSTROPHE, 0x28},
    {SDL_SCANCODE_GRAVE, 0x29},  // also 半角/全角 on a Japanese keyboard
    {SDL_SCANCODE_LSHIFT, 0x2a},
    {SDL_SCANCODE_BACKSLASH, 0x2b},
    {SDL_SCANCODE_NONUSHASH, 0x2b},  // the ISO key in the same place
    {SDL_SCANCODE_Z, 0x2c},
    {SDL_SCANCODE_X, 0x2d},
    {SDL_SCANCODE_C, 0x2e},
    {SDL_SCANCODE_V, 0x2f},
    {SDL_SCANCODE_B, 0x30},
    {SDL_SCANCODE_N, 0x31},
    {SDL_SCANCODE_M, 0x32},
    {SDL_SCANCODE_COMMA, 0x33},
    {SDL_SCANCODE_PERIOD, 0x34},
    {SDL_SCANCODE_SLASH, 0x35},
    {SDL_SCANCODE_RSHIFT, 0x36},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37},
    {SDL_SCANCODE_LALT, 0x38},
    {SDL_SCANCODE_SPACE, 0x39},
    {SDL_SCANCODE_CAPSLOCK, 0x3a},
    {SDL_SCANCODE_F1, 0x3b},
    {SDL_SCANCODE_F2, 0x3c},
    {SDL_SCANCODE_F3, 0x3d},
    {SDL_SCANCODE_F4, 0x3e},
    {SDL_SCANCODE_F5, 0x3f},
    {SDL_SCANCODE_F6, 0x40},
    {SDL_SCANCODE_F7, 0x41},
    {SDL_SCANCODE_F8, 0x42},
    {SDL_SCANCODE_F9, 0x43},
    {SDL_SCANCODE_F10, 0x44},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45},
    {SDL_SCANCODE_SCROLLLOCK, 0x46},
    {SDL_SCANCODE_KP_7, 0x47},
    {SDL_SCANCODE_KP_8, 0x48},
    {SDL_SCANCODE_KP_9, 0x49},
    {SDL_SCANCODE_KP_MINUS, 0x4a},
    {SDL_SCANCODE_KP_4, 0x4b},
    {SDL_SCANCODE_KP_5, 0x4c},
    {SDL_SCANCODE_KP_6, 0x4d},
    {SDL_SCANCODE_KP_PLUS, 0x4e},
    {SDL_SCANCODE_KP_1, 0x4f},
    {SDL_SCANCODE_KP_2, 0x50},
    {SDL_SCANCODE_KP_3, 0x51},
    {SDL_SCANCODE_KP_0, 0x52},
    {SDL_SCANCODE_KP_PERIOD, 0x53},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56},
    {SDL_SCANCODE_F11, 0x57},
    {SDL_SCANCODE_F12, 0x58},
    {SDL_SCANCODE_F13, 0x64},
    {SDL_SCANCODE_F14, 0x65},
    {SDL_SCANCODE_F15, 0x66},
    // Japanese keys: ひらがな/カタカナ, ろ (\ _), 変換, 無変換, ¥.
    {SDL_SCANCODE_INTERNATIONAL2, 0x70},
    {SDL_SCANCODE_LANG3, 0x70},
    {SDL_SCANCODE_LANG4, 0x70},
    {SDL_SCANCODE_INTERNATIONAL1, 0x73},
    {SDL_SCANCODE_INTERNATIONAL4, 0x79},
    {SDL_SCANCODE_INTERNATIONAL5, 0x7b},
    {SDL_SCANCODE_INTERNATIONAL3, 0x7d},
    {SDL_SCANCODE_KP_EQUALS, 0x8d},
    {SDL_SCANCODE_AUDIOPREV, 0x90},
    {SDL_SCANCODE_LANG5, 0x94},  // 全角 where a keyboard reports it apart
    {SDL_SCANCODE_AUDIONEXT, 0x99},
    {SDL_SCANCODE_KP_ENTER, 0x9c},
    {SDL_SCANCODE_RCTRL, 0x9d},
    {SDL_SCANCODE_AUDIOMUTE, 0xa0},
    {SDL_SCANCODE_MUTE, 0xa0},
    {SDL_SCANCODE_CALCULATOR, 0xa1},
    {SDL_SCANCODE_AUDIOPLAY, 0xa2},
    {SDL_SCANCODE_AUDIOSTOP, 0xa4},
    {SDL_SCANCODE_VOLUMEDOWN, 0xae},
    {SDL_SCANCODE_VOLUMEUP, 0xb0},
    {SDL_SCANCODE_AC_HOME, 0xb2},
    {SDL_SCANCODE_KP_COMMA, 0xb3},
    {SDL_SCANCODE_KP_DIVIDE, 0xb5},
    {SDL_SCANCODE_PRINTSCREEN, 0xb7},
    {SDL_SCANCODE_SYSREQ, 0xb7},
    {SDL_SCANCODE_RALT, 0xb8},
    {SDL_SCANCODE_PAUSE, 0xc5},
    {SDL_SCANCODE_HOME, 0xc7},
    {SDL_SCANCODE_UP, 0xc8},
    {SDL_SCANCODE_PAGEUP, 0xc9},
    {SDL_SCANCODE_LEFT, 0xcb},
    {SDL_SCANCODE_RIGHT, 0xcd},
    {SDL_SCANCODE_END, 0xcf},
    {SDL_SCANCODE_DOWN, 0xd0},
    {SDL_SCANCODE_PAGEDOWN, 0xd1},
    {SDL_SCANCODE_INSERT, 0xd2},
    {SDL_SCANCODE_DELETE, 0xd3},
    {SDL_SCANCODE_LGUI, 0xdb},
    {SDL_SCANCODE_RGUI, 0xdc},
    {SDL_SCANCODE_APPLICATION, 0xdd},
    {SDL_SCANCODE_POWER, 0xde},
    {SDL_SCANCODE_SLEEP, 0xdf},
    {SDL_SCANCODE_AC_SEARCH, 0xe5},
    {SDL_SCANCODE_AC_BOOKMARKS, 0xe6},
    {SDL_SCANCODE_AC_REFRESH, 0xe7},
    {SDL_SCANCODE_AC_STOP, 0xe8},
    {SDL_SCANCODE_AC_FORWARD, 0xe9},
    {SDL_SCANCODE_AC_BACK, 0xea},
    {SDL_SCANCODE_COMPUTER, 0xeb},
    {SDL_SCANCODE_MAIL, 0xec},
    {SDL_SCANCODE_MEDIASELECT, 0xed},
};

constexpr std::array<unsigned char, SDL_NUM_SCANCODES> buildTable() {
    // The empty braces set every entry to 0; the scancodes without a row rely on it.
    std::array<unsigned char, SDL_NUM_SCANCODES> table{};
    // Rows are written in list order, so if a scancode were listed twice the later row would win
    // without any warning. ESCAPE is scancode 41, so its row puts 0x01 in table[41].
    for (const KeyPair& pair : kKeys) table[pair.scancode] = pair.code;
    return table;
}

// Being constexpr, the table is filled by the compiler: a row whose scancode is out of range stops
// the build instead of writing past the array, and lookups work even during static initialization.
constexpr std::array<unsigned char, SDL_NUM_SCANCODES> kTable = buildTable();

}  // namespace

// Key presses and releases both come through here from SdlWindow::key, so a key gives the same
// code going down and coming up. Keys that share a code can't be told apart afterwards.
int keyCodeOf(SDL_Scancode scancode) {
    // Checked before the cast below, which would turn a negative value into a huge index.
    // SDL_NUM_SCANCODES itself is one past the last entry, hence >= and not >.
    if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return 0;
    // The byte widens to int without a sign, so UP (0xc8) comes back as 200. SDL_SCANCODE_UNKNOWN
    // has no row and gives 0.
    return kTable[static_cast<std::size_t>(scancode)];
}

}  // namespace platform
