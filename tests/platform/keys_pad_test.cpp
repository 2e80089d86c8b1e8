/*
 * Checks how keyboard and pad input become the game's key codes and pad bits, with no hardware
 * needed. Scancodes go through platform::keyCodeOf, first row by row and then in a sweep for
 * missing, out-of-range or clashing codes. The pad is covered twice: padBits as a plain function
 * of a hand-filled PadReading, then platform::Pad fed with SDL events from a virtual joystick.
 * There a change reaches the pad only when the event queue is drained, so the fixture's helpers
 * drain after each step.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <SDL.h>

#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "platform/keys.h"
#include "platform/sdl/pad.h"
#include "platform/sdl/sdl_keys.h"

namespace {

struct KeyCase {
    SDL_Scancode scancode;
    int code;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << SDL_GetScancodeName(c.scancode) << "->" << c.code; }

class KeyTable : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyTable, ScancodeGivesTheGamesKeyCode) {
    EXPECT_EQ(platform::keyCodeOf(GetParam().scancode), GetParam().code) << SDL_GetScancodeName(GetParam().scancode);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyTable,
                         ::testing::Values(
                             // The game's own.
                             KeyCase{SDL_SCANCODE_ESCAPE, KEY_INPUT_ESCAPE}, KeyCase{SDL_SCANCODE_W, KEY_INPUT_W},
                             KeyCase{SDL_SCANCODE_RETURN, KEY_INPUT_RETURN}, KeyCase{SDL_SCANCODE_A, KEY_INPUT_A},
                             KeyCase{SDL_SCANCODE_S, KEY_INPUT_S}, KeyCase{SDL_SCANCODE_D, KEY_INPUT_D},
                             KeyCase{SDL_SCANCODE_Z, KEY_INPUT_Z}, KeyCase{SDL_SCANCODE_X, KEY_INPUT_X},
                             KeyCase{SDL_SCANCODE_UP, KEY_INPUT_UP}, KeyCase{SDL_SCANCODE_LEFT, KEY_INPUT_LEFT},
                             KeyCase{SDL_SCANCODE_RIGHT, KEY_INPUT_RIGHT}, KeyCase{SDL_SCANCODE_DOWN, KEY_INPUT_DOWN},
                             // The ones the key latch tells apart, by the names both faces use.
                             KeyCase{SDL_SCANCODE_M, KEY_INPUT_M}, KeyCase{SDL_SCANCODE_F1, KEY_INPUT_F1},
                             KeyCase{SDL_SCANCODE_F10, KEY_INPUT_F10}, KeyCase{SDL_SCANCODE_F11, KEY_INPUT_F11},
                             KeyCase{SDL_SCANCODE_F12, KEY_INPUT_F12}, KeyCase{SDL_SCANCODE_F13, KEY_INPUT_F13},
                             KeyCase{SDL_SCANCODE_F15, KEY_INPUT_F15}, KeyCase{SDL_SCANCODE_LSHIFT, KEY_INPUT_LSHIFT},
                             KeyCase{SDL_SCANCODE_RSHIFT, KEY_INPUT_RSHIFT},
                             KeyCase{SDL_SCANCODE_LCTRL, KEY_INPUT_LCONTROL},
                             KeyCase{SDL_SCANCODE_RCTRL, KEY_INPUT_RCONTROL},
                             KeyCase{SDL_SCANCODE_LALT, KEY_INPUT_LALT}, KeyCase{SDL_SCANCODE_RALT, KEY_INPUT_RALT},
                             KeyCase{SDL_SCANCODE_LGUI, KEY_INPUT_LWIN}, KeyCase{SDL_SCANCODE_RGUI, KEY_INPUT_RWIN},
                             KeyCase{SDL_SCANCODE_UNKNOWN, 0}));

TEST(KeyTableWhole, EveryKeyOfA106AndUsKeyboardHasACodeAndNoTwoShareOneByMistake) {
    std::vector<SDL_Scancode> keyboard;
    // SDL numbers these scancodes without gaps, so counting from A to the keypad's full stop takes
    // in letters, digits, function keys, arrows and the keypad. The values below A are not keys.
    for (int s = SDL_SCANCODE_A; s <= SDL_SCANCODE_KP_PERIOD; ++s) keyboard.push_back(static_cast<SDL_Scancode>(s));
    for (int s = SDL_SCANCODE_INTERNATIONAL1; s <= SDL_SCANCODE_INTERNATIONAL5; ++s) {
        keyboard.push_back(static_cast<SDL_Scancode>(s));
    }
    for (int s = SDL_SCANCODE_LCTRL; s <= SDL_SCANCODE_RGUI; ++s) keyboard.push_back(static_cast<SDL_Scancode>(s));
    keyboard.push_back(SDL_SCANCODE_APPLICATION);
    keyboard.push_back(SDL_SCANCODE_NONUSBACKSLASH);
    for (SDL_Scancode s : keyboard) EXPECT_NE(platform::keyCodeOf(s), 0) << SDL_GetScancodeName(s);

    // Keys that sit in one place on different layouts share a code on purpose.
    const std::set<int> shared = {0x2b, 0x70, 0xa0, 0xb7};
    std::map<int, int> users;
    // The sweep covers every scancode, not just the keyboard above, since a clash can come from
    // any entry. Codes index the 256-entry array of a key snapshot, so they must stay within 0 to
    // 255.
    for (int s = 0; s < SDL_NUM_SCANCODES; ++s) {
        const int code = platform::keyCodeOf(static_cast<SDL_Scancode>(s));
        EXPECT_GE(code, 0);
        EXPECT_LT(code, 256);
        if (code != 0) ++users[code];
    }
    for (const auto& [code, count] : users) {
        // A new deliberate double has to be added to the set, or it fails here with a count of 2.
        if (shared.count(code) == 0) {
            EXPECT_EQ(count, 1) << "code 0x" << std::hex << code;
        }
    }
}

struct PadCase {
    const char* what;
    platform::PadReading reading;
    int bits;
};

// Only the axes are set; the buttons keep PadReading's defaults. Positive y is down, as in SDL.
platform::PadReading stick(int x, int y) {
    platform::PadReading r;
    r.axisX = x;
    r.axisY = y;
    return r;
}

// The arguments go up, down, left, right, while the bits from 0x01 upwards go down, left, right,
// up, so a row's true does not sit at its bit's position.
platform::PadReading buttons(bool up, bool down, bool left, bool right, bool a, bool b) {
    platform::PadReading r;
    r.up = up;
    r.down = down;
    r.left = left;
    r.right = right;
    r.a = a;
    r.b = b;
    return r;
}

void PrintTo(const PadCase& c, std::ostream* os) { *os << c.what; }

class PadBits : public ::testing::TestWithParam<PadCase> {};

TEST_P(PadBits, ReadingGivesTheGamesBits) {
    EXPECT_EQ(platform::padBits(GetParam().reading), GetParam().bits) << GetParam().what;
}

// The dead zone includes its edge: exactly kStickDeadZone reads as rest, one more is a push. The
// button rows give the bits as numbers, which pins the values and not just the names. With
// everything held, 0x0f for the directions plus 0x20 and 0x40 makes 0x6f, so opposite directions
// do not cancel.
INSTANTIATE_TEST_SUITE_P(
    Cases, PadBits,
    ::testing::Values(PadCase{"rest", stick(0, 0), 0},
                      PadCase{"inside the dead zone", stick(platform::kStickDeadZone, -platform::kStickDeadZone), 0},
                      PadCase{"stick down", stick(0, 32767), PAD_INPUT_DOWN},
                      PadCase{"stick up", stick(0, -32768), PAD_INPUT_UP},
                      PadCase{"stick left", stick(-20000, 0), PAD_INPUT_LEFT},
                      PadCase{"stick right", stick(platform::kStickDeadZone + 1, 0), PAD_INPUT_RIGHT},
                      PadCase{"stick down-left", stick(-30000, 30000), PAD_INPUT_DOWN | PAD_INPUT_LEFT},
                      PadCase{"d-pad down", buttons(false, true, false, false, false, false), 0x01},
                      PadCase{"d-pad left", buttons(false, false, true, false, false, false), 0x02},
                      PadCase{"d-pad right", buttons(false, false, false, true, false, false), 0x04},
                      PadCase{"d-pad up", buttons(true, false, false, false, false, false), 0x08},
                      PadCase{"A", buttons(false, false, false, false, true, false), 0x20},
                      PadCase{"B", buttons(false, false, false, false, false, true), 0x40},
                      PadCase{"all", buttons(true, true, true, true, true, true), 0x6f}));

// A pad plugged in, pressed and pulled out, through SDL's virtual joystick.
class VirtualPad : public ::testing::Test {
protected:
    void SetUp() override {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << SDL_GetError();
        pad.open();
        drain();
    }
    // Runs even when SetUp skipped or plugIn failed, hence the checks on joystick and index. The
    // pad lets go first, then the joystick is closed and its device detached, all before the
    // subsystem they need goes.
    void TearDown() override {
        pad.close();
        if (joystick != nullptr) SDL_JoystickClose(joystick);
        if (index >= 0) SDL_JoystickDetachVirtual(index);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    // SDL applies values set on a virtual joystick only at its next joystick update, which polling
    // for events triggers. The loop then hands each queued event to the pad.
    void drain() {
        SDL_Event event;
        while (SDL_PollEvent(&event)) pad.handle(event);
    }
    void plugIn() {
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        // The masks name the buttons and axes the device has: (1u << n) - 1 sets the lowest n
        // bits, so six axes give 0x3f.
        desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
        desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
        desc.name = "olvend test pad";
        // Stored in the member before it is checked, so TearDown can undo a half-finished plugIn.
        // The ASSERTs leave only this function, which is why the test checks connected() itself
        // before going on.
        index = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(index, 0) << SDL_GetError();
        joystick = SDL_JoystickOpen(index);
        ASSERT_NE(joystick, nullptr) << SDL_GetError();
        drain();
    }
    void set(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(joystick, button, down ? 1 : 0);
        drain();
    }
    void axis(SDL_GameControllerAxis which, Sint16 value) {
        SDL_JoystickSetVirtualAxis(joystick, which, value);
        drain();
    }

    platform::Pad pad;
    int index = -1;
    SDL_Joystick* joystick = nullptr;
};

TEST_F(VirtualPad, NoPadGivesZeroAPluggedInPadIsReadAndUnpluggingGoesBackToZero) {
    EXPECT_FALSE(pad.connected());
    EXPECT_EQ(pad.bits(), 0);
    plugIn();
    ASSERT_TRUE(pad.connected()) << "a pad plugged in during play is picked up";
    EXPECT_EQ(pad.bits(), 0);
    set(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_EQ(pad.bits(), PAD_INPUT_2);
    set(SDL_CONTROLLER_BUTTON_B, true);
    EXPECT_EQ(pad.bits(), PAD_INPUT_2 | PAD_INPUT_3);
    set(SDL_CONTROLLER_BUTTON_A, false);
    set(SDL_CONTROLLER_BUTTON_B, false);
    set(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    EXPECT_EQ(pad.bits(), PAD_INPUT_LEFT);
    set(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    axis(SDL_CONTROLLER_AXIS_LEFTY, 32767);
    EXPECT_EQ(pad.bits(), PAD_INPUT_DOWN);
    // The stick is not put back to its exact centre: 3000 lies inside the dead zone, so the
    // direction must drop out.
    axis(SDL_CONTROLLER_AXIS_LEFTY, 3000);
    EXPECT_EQ(pad.bits(), 0);

    // Each member is reset once its step is done, so TearDown does not close or detach a second
    // time. The drain then brings the removal to the pad.
    SDL_JoystickClose(joystick);
    joystick = nullptr;
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0);
    index = -1;
    drain();
    EXPECT_FALSE(pad.connected());
    EXPECT_EQ(pad.bits(), 0);
}

}  // namespace
