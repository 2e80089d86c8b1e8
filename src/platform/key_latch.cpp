#include "platform/key_latch.h"

#include <cstring>

#include "platform/keys.h"

namespace platform {
namespace {

// Keys that are no gesture that may start sound: Escape, Shift, Ctrl, Alt,
// the Windows keys and the function keys.
bool startsNothing(int code) {
    constexpr int kModifiers[] = {KEY_INPUT_ESCAPE,   KEY_INPUT_LSHIFT, KEY_INPUT_RSHIFT, KEY_INPUT_LCONTROL,
                                  KEY_INPUT_RCONTROL, KEY_INPUT_LALT,   KEY_INPUT_RALT,   KEY_INPUT_LWIN,
                                  KEY_INPUT_RWIN,     KEY_INPUT_F11,    KEY_INPUT_F12};
    for (const int modifier : kModifiers) {
        if (code == modifier) return true;
    }
    return (code >= KEY_INPUT_F1 && code <= KEY_INPUT_F10) || (code >= KEY_INPUT_F13 && code <= KEY_INPUT_F15);
}

}  // namespace

KeyPress KeyLatch::press(int code, bool repeat, bool alt) {
    if (code == KEY_INPUT_F11 || (code == KEY_INPUT_RETURN && alt)) {
        hold(code);
        return repeat ? KeyPress::Held : KeyPress::FullScreen;
    }
    if (code == KEY_INPUT_M) {
        hold(code);
        return repeat ? KeyPress::Held : KeyPress::Mute;
    }
    if (repeat) return KeyPress::Game;
    // A key that may start the sound does, and is a press in the game too:
    // one press starts the game, as in an app.
    if (startSound_ && !startsNothing(code)) startSound_();
    if (code != 0) {
        down_[code] = 1;
        heldBack_[code] = 0;
        tapped_[code] = 1;
    }
    return KeyPress::Game;
}

void KeyLatch::hold(int code) {
    if (code == 0) return;
    down_[code] = 1;
    heldBack_[code] = 1;
}

void KeyLatch::release(int code) {
    if (code == 0) return;
    down_[code] = 0;
    heldBack_[code] = 0;
}

void KeyLatch::snapshot(char keys[256]) {
    for (int code = 0; code < 256; ++code) {
        keys[code] = (down_[code] != 0 && heldBack_[code] == 0) || tapped_[code] != 0 ? 1 : 0;
    }
    forgetTaps();
}

void KeyLatch::forgetTaps() { std::memset(tapped_, 0, sizeof tapped_); }

void KeyLatch::releaseAll() {
    std::memset(down_, 0, sizeof down_);
    std::memset(heldBack_, 0, sizeof heldBack_);
    forgetTaps();
}

}  // namespace platform
