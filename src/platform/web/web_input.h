// Where the browser's frames come from: the page's keyboard, the Gamepad
// API and the on-screen pad, and whether the page is held (hidden or out of
// focus), in which case no frame runs and the music pauses.
#pragma once

#include "platform/backend.h"

namespace platform {

class WebInput : public Input {
public:
    // Starts listening to the page (keys, focus, visibility). Once.
    void listen();
    // A page is never closed from inside; leaving it simply stops the loop.
    // Samples the pads, once a frame.
    bool nextFrameClosed() override;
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

private:
    void holdChanged(bool wasHeld);

    char down_[256] = {};      // held now
    char pressed_[256] = {};   // pressed since the last snapshot, so a tap shorter than a frame counts
    char heldBack_[256] = {};  // held, but the page's own (a start gesture, full screen): not the game's
    int padBits_ = 0;
    bool hidden_ = false;
    bool blurred_ = false;
    bool active_ = false;
};

// The game's key code (platform/keys.h) for a KeyboardEvent.code, 0 for a
// key the game does not read.
int keyCodeOf(const char* code);

}  // namespace platform
