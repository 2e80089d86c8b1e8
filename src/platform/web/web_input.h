// Where the browser's frames come from: the page's keyboard, the Gamepad
// API and the on-screen pad, and whether the page is held (hidden or out of
// focus), in which case no frame runs and the music pauses. All of the
// web's input is here: the page only reports which of its on-screen pad's
// buttons each finger is on (site/touch-pad.js), and shows the pad when told.
#pragma once

#include "platform/backend.h"
#include "platform/key_latch.h"

namespace platform {

class WebInput : public Input {
public:
    // Starts listening to the page (keys, focus, visibility). Once.
    void listen();
    // Samples the pads, once a frame.
    void pollEvents() override;
    // A page is never closed from inside; leaving it simply stops the loop.
    // Nor does it wait here while held: the page's loop runs no frame then.
    bool closed() const override { return false; }
    void readKeys(char keys[256]) override;
    int readPad(int pad) override { return pad == 1 ? padBits_ : 0; }

    bool held() const { return hidden_ || blurred_; }
    // While no game runs (ended, or a debug replay), keys are the page's:
    // Return presses the focused "play again" button.
    void setActive(bool active) { active_ = active; }
    // Lets go of every key (a new play starts with none held).
    void releaseAll();

    // For the page's callbacks (web_input.cpp).
    bool keyDown(const char* code, bool repeat, bool alt);
    void keyUp(const char* code);
    void setHidden(bool hidden);
    void setBlurred(bool blurred);
    // The on-screen pad's buttons under `finger` (the pointer's id), in the
    // game's pad bits, 0 once it is lifted or off the buttons. A button
    // touched counts for the next frame even if let go before it. A new
    // touch of the screen (`touched`) shows the on-screen pad, unless a game
    // pad is plugged in.
    void touch(int finger, int bits, bool touched);
    // A game pad plugged in: the on-screen pad goes.
    void padConnected();

private:
    void holdChanged(bool wasHeld);

    KeyLatch keys_;
    int padBits_ = 0;
    struct Finger {
        int id = 0;
        int bits = 0;  // 0: a free slot
    };
    Finger fingers_[10] = {};  // fingers on the on-screen pad's buttons
    int tappedBits_ = 0;       // buttons touched since the last frame
    bool hidden_ = false;
    bool blurred_ = false;
    bool active_ = false;
};

// The key code (platform/keys.h) for a KeyboardEvent.code: the game's keys,
// and those the key latch tells apart; 0 for any other.
int keyCodeOf(const char* code);

}  // namespace platform
