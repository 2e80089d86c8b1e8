#include "platform/web/web_input.h"

#include <emscripten/html5.h>

#include <cstring>
#include <iterator>

#include "platform/keys.h"
#include "platform/pad_bits.h"
#include "platform/shared_constants.h"
#include "platform/web/page_bridge.h"

namespace platform {
namespace {

struct KeyName {
    const char* code;  // KeyboardEvent.code: the key's place, whatever the layout
    int key;
};

// The game's keys: the page does nothing else with them.
constexpr KeyName kGameKeys[] = {
    {"Escape", KEY_INPUT_ESCAPE},    {"Enter", KEY_INPUT_RETURN},   {"NumpadEnter", KEY_INPUT_RETURN},
    {"KeyZ", KEY_INPUT_Z},           {"KeyX", KEY_INPUT_X},         {"KeyW", KEY_INPUT_W},
    {"KeyA", KEY_INPUT_A},           {"KeyS", KEY_INPUT_S},         {"KeyD", KEY_INPUT_D},
    {"ArrowUp", KEY_INPUT_UP},       {"ArrowDown", KEY_INPUT_DOWN}, {"ArrowLeft", KEY_INPUT_LEFT},
    {"ArrowRight", KEY_INPUT_RIGHT},
};

// Keys the latch tells apart (the window's own, and those that start no
// sound); the browser keeps its own use of them.
constexpr KeyName kOtherKeys[] = {
    {"KeyM", KEY_INPUT_M},
    {"F1", KEY_INPUT_F1},
    {"F2", KEY_INPUT_F1 + 1},
    {"F3", KEY_INPUT_F1 + 2},
    {"F4", KEY_INPUT_F1 + 3},
    {"F5", KEY_INPUT_F1 + 4},
    {"F6", KEY_INPUT_F1 + 5},
    {"F7", KEY_INPUT_F1 + 6},
    {"F8", KEY_INPUT_F1 + 7},
    {"F9", KEY_INPUT_F1 + 8},
    {"F10", KEY_INPUT_F10},
    {"F11", KEY_INPUT_F11},
    {"F12", KEY_INPUT_F12},
    {"F13", KEY_INPUT_F13},
    {"F14", KEY_INPUT_F13 + 1},
    {"F15", KEY_INPUT_F15},
    {"ShiftLeft", KEY_INPUT_LSHIFT},
    {"ShiftRight", KEY_INPUT_RSHIFT},
    {"ControlLeft", KEY_INPUT_LCONTROL},
    {"ControlRight", KEY_INPUT_RCONTROL},
    {"AltLeft", KEY_INPUT_LALT},
    {"AltRight", KEY_INPUT_RALT},
    {"MetaLeft", KEY_INPUT_LWIN},
    {"MetaRight", KEY_INPUT_RWIN},
};

int lookUp(const char* code, const KeyName* names, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (std::strcmp(code, names[i].code) == 0) return names[i].key;
    }
    return 0;
}

int gameKeyOf(const char* code) { return lookUp(code, kGameKeys, std::size(kGameKeys)); }

bool movesPage(const char* code) {
    for (const char* scrolling : SCROLLING_KEYS) {
        if (std::strcmp(code, scrolling) == 0) return true;
    }
    return false;
}

int axisValue(double axis) {
    if (axis > 1.0) axis = 1.0;
    if (axis < -1.0) axis = -1.0;
    return static_cast<int>(axis * 32767.0);
}

// The first pad plugged in, sampled now; false with none.
bool firstPad(EmscriptenGamepadEvent& pad) {
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return false;
    const int count = emscripten_get_num_gamepads();
    for (int index = 0; index < count; ++index) {
        if (emscripten_get_gamepad_status(index, &pad) == EMSCRIPTEN_RESULT_SUCCESS && pad.connected) return true;
    }
    return false;
}

// The first pad plugged in, in the standard mapping (A = button 0, B = 1,
// the D-pad 12 to 15, the left stick axes 0 and 1); 0 with none.
int samplePads() {
    EmscriptenGamepadEvent pad;
    if (!firstPad(pad)) return 0;
    PadReading reading;
    auto button = [&pad](int i) { return i < pad.numButtons && pad.digitalButton[i] != 0; };
    reading.a = button(0);
    reading.b = button(1);
    reading.up = button(12);
    reading.down = button(13);
    reading.left = button(14);
    reading.right = button(15);
    if (pad.numAxes >= 2) {
        reading.axisX = axisValue(pad.axis[0]);
        reading.axisY = axisValue(pad.axis[1]);
    }
    return padBits(reading);
}

EM_BOOL onKeyDown(int, const EmscriptenKeyboardEvent* event, void* input) {
    return static_cast<WebInput*>(input)->keyDown(event->code, event->repeat != 0, event->altKey != 0) ? EM_TRUE
                                                                                                       : EM_FALSE;
}

EM_BOOL onKeyUp(int, const EmscriptenKeyboardEvent* event, void* input) {
    static_cast<WebInput*>(input)->keyUp(event->code);
    return gameKeyOf(event->code) != 0 ? EM_TRUE : EM_FALSE;
}

EM_BOOL onBlur(int type, const EmscriptenFocusEvent* event, void* input) {
    // The window's own focus only: a button of the page losing the focus to
    // the page is no reason to hold the game.
    if (std::strcmp(event->nodeName, "#window") == 0) {
        static_cast<WebInput*>(input)->setBlurred(type == EMSCRIPTEN_EVENT_BLUR);
    }
    return EM_FALSE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* input) {
    static_cast<WebInput*>(input)->setHidden(event->hidden != 0);
    return EM_FALSE;
}

EM_BOOL onPadConnected(int, const EmscriptenGamepadEvent*, void* input) {
    static_cast<WebInput*>(input)->padConnected();
    return EM_FALSE;
}

}  // namespace

int keyCodeOf(const char* code) {
    const int key = gameKeyOf(code);
    return key != 0 ? key : lookUp(code, kOtherKeys, std::size(kOtherKeys));
}

void WebInput::listen() {
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(window, this, EM_TRUE, onKeyDown);
    emscripten_set_keyup_callback(window, this, EM_TRUE, onKeyUp);
    emscripten_set_blur_callback(window, this, EM_FALSE, onBlur);
    emscripten_set_focus_callback(window, this, EM_FALSE, onBlur);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, onVisibility);
    emscripten_set_gamepadconnected_callback(this, EM_TRUE, onPadConnected);
    // Browsers start sound only after a gesture: a key press or a tap.
    keys_.onGesture([] { olvend_page_gesture(); });
    EmscriptenVisibilityChangeEvent visibility;
    if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS) hidden_ = visibility.hidden != 0;
}

void WebInput::pollEvents() {
    int touched = tappedBits_;
    for (const Finger& finger : fingers_) touched |= finger.bits;
    tappedBits_ = 0;
    padBits_ = samplePads() | touched;
}

void WebInput::readKeys(char keys[256]) { keys_.snapshot(keys); }

void WebInput::releaseAll() {
    keys_.releaseAll();
    for (Finger& finger : fingers_) finger = Finger{};
    tappedBits_ = 0;
}

void WebInput::touch(int finger, int bits, bool touched) {
    if (touched) {
        EmscriptenGamepadEvent pad;
        if (!firstPad(pad)) olvend_page_show_touch_pad(1);
    }
    Finger* slot = nullptr;
    for (Finger& held : fingers_) {
        if (held.bits != 0 && held.id == finger) slot = &held;
    }
    if (slot == nullptr) {
        if (bits == 0) return;
        for (Finger& free : fingers_) {
            if (free.bits == 0 && slot == nullptr) slot = &free;
        }
        if (slot == nullptr) return;  // more fingers than a hand has
        slot->id = finger;
    }
    // Onto another button (a new touch, or a finger sliding on): a press.
    if (bits != 0 && bits != slot->bits) tappedBits_ |= bits;
    slot->bits = bits;
}

void WebInput::padConnected() {
    for (Finger& finger : fingers_) finger = Finger{};
    olvend_page_show_touch_pad(0);
}

bool WebInput::keyDown(const char* code, bool repeat, bool alt) {
    const int key = keyCodeOf(code);
    // Something pressed means the page has the focus, whatever was said before.
    if (blurred_) setBlurred(false);
    // While no game runs, keys are the page's, but for full screen.
    if (!active_ && key != KEY_INPUT_F11 && !(key == KEY_INPUT_RETURN && alt)) return false;
    switch (keys_.press(key, repeat, alt)) {
        case KeyPress::FullScreen:
            // The page's full screen, not the browser's: the picture fills it.
            olvend_page_toggle_fullscreen();
            return true;
        case KeyPress::Mute: olvend_page_toggle_mute(); return true;
        case KeyPress::Held: return true;
        case KeyPress::Game: break;
    }
    // No scrolling, no browser shortcut on the game's keys.
    return gameKeyOf(code) != 0 || movesPage(code);
}

void WebInput::keyUp(const char* code) { keys_.release(keyCodeOf(code)); }

void WebInput::setHidden(bool hidden) {
    const bool wasHeld = held();
    hidden_ = hidden;
    holdChanged(wasHeld);
}

void WebInput::setBlurred(bool blurred) {
    const bool wasHeld = held();
    blurred_ = blurred;
    // Keys let go of while the page is away never send their key up.
    if (blurred) releaseAll();
    holdChanged(wasHeld);
}

void WebInput::holdChanged(bool wasHeld) {
    if (held() == wasHeld) return;
    // Whatever was tapped on the way back is not a press in the game.
    keys_.forgetTaps();
    olvend_page_hold(held() ? 1 : 0);
}

}  // namespace platform
