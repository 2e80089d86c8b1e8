#include "platform/web/web_input.h"

#include <emscripten/html5.h>

#include <cstring>

#include "platform/keys.h"
#include "platform/pad_bits.h"
#include "platform/web/page_bridge.h"

namespace platform {
namespace {

struct KeyName {
    const char* code;  // KeyboardEvent.code: the key's place, whatever the layout
    int key;
};

constexpr KeyName kKeys[] = {
    {"Escape", KEY_INPUT_ESCAPE}, {"Enter", KEY_INPUT_RETURN},  {"NumpadEnter", KEY_INPUT_RETURN},
    {"KeyZ", KEY_INPUT_Z},        {"KeyX", KEY_INPUT_X},        {"KeyW", KEY_INPUT_W},
    {"KeyA", KEY_INPUT_A},        {"KeyS", KEY_INPUT_S},        {"KeyD", KEY_INPUT_D},
    {"ArrowUp", KEY_INPUT_UP},    {"ArrowDown", KEY_INPUT_DOWN}, {"ArrowLeft", KEY_INPUT_LEFT},
    {"ArrowRight", KEY_INPUT_RIGHT},
};

// Keys that would otherwise move the page: scrolled by the arrows and the
// space bar, or the browser's own full screen on F11.
bool movesPage(const char* code) {
    return std::strcmp(code, "Space") == 0 || std::strcmp(code, "PageUp") == 0 ||
           std::strcmp(code, "PageDown") == 0 || std::strcmp(code, "Home") == 0 || std::strcmp(code, "End") == 0;
}

// Keys that do not count as a gesture that may start sound in a browser.
bool startsNothing(const char* code) {
    return std::strcmp(code, "Escape") == 0 || std::strncmp(code, "Shift", 5) == 0 ||
           std::strncmp(code, "Control", 7) == 0 || std::strncmp(code, "Alt", 3) == 0 ||
           std::strncmp(code, "Meta", 4) == 0 || (code[0] == 'F' && code[1] >= '1' && code[1] <= '9');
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
    return keyCodeOf(event->code) != 0 ? EM_TRUE : EM_FALSE;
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
    for (const KeyName& name : kKeys) {
        if (std::strcmp(code, name.code) == 0) return name.key;
    }
    return 0;
}

void WebInput::listen() {
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(window, this, EM_TRUE, onKeyDown);
    emscripten_set_keyup_callback(window, this, EM_TRUE, onKeyUp);
    emscripten_set_blur_callback(window, this, EM_FALSE, onBlur);
    emscripten_set_focus_callback(window, this, EM_FALSE, onBlur);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, onVisibility);
    emscripten_set_gamepadconnected_callback(this, EM_TRUE, onPadConnected);
    EmscriptenVisibilityChangeEvent visibility;
    if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS) hidden_ = visibility.hidden != 0;
}

bool WebInput::nextFrameClosed() {
    int touched = tappedBits_;
    for (const Finger& finger : fingers_) touched |= finger.bits;
    tappedBits_ = 0;
    padBits_ = samplePads() | touched;
    return false;
}

void WebInput::readKeys(char keys[256]) {
    for (int code = 0; code < 256; ++code) {
        keys[code] = (down_[code] != 0 && heldBack_[code] == 0) || pressed_[code] != 0 ? 1 : 0;
    }
    std::memset(pressed_, 0, sizeof pressed_);
}

void WebInput::releaseAll() {
    std::memset(down_, 0, sizeof down_);
    std::memset(pressed_, 0, sizeof pressed_);
    std::memset(heldBack_, 0, sizeof heldBack_);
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
    if (std::strcmp(code, "F11") == 0 || (key == KEY_INPUT_RETURN && alt)) {
        // The page's full screen, not the browser's: the picture fills it.
        if (!repeat) olvend_page_toggle_fullscreen();
        if (key != 0) heldBack_[key] = 1;
        return true;
    }
    if (!active_) return false;
    if (std::strcmp(code, "KeyM") == 0) {
        if (!repeat) olvend_page_toggle_mute();
        return true;
    }
    if (!repeat && !startsNothing(code) && olvend_page_gesture() != 0) {
        // The key that started the sound only starts it: it is not also a
        // press in the game (Return would leave the title at once).
        if (key != 0) {
            down_[key] = 1;
            heldBack_[key] = 1;
        }
        return true;
    }
    if (key == 0) return movesPage(code);
    if (!repeat) {
        down_[key] = 1;
        heldBack_[key] = 0;
        pressed_[key] = 1;
    }
    return true;  // no scrolling, no browser shortcut on the game's keys
}

void WebInput::keyUp(const char* code) {
    const int key = keyCodeOf(code);
    if (key == 0) return;
    down_[key] = 0;
    heldBack_[key] = 0;
}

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
    std::memset(pressed_, 0, sizeof pressed_);
    olvend_page_hold(held() ? 1 : 0);
}

}  // namespace platform
