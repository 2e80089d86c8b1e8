// A script drives the game in a real window, which only shows the frames
// (olvend-replay --window, the bench's window runs). The window's events are
// still polled, so that it stays alive, a close request is honoured and the
// loop holds while it is in the background.
#pragma once

#include "platform/backend.h"
#include "platform/scripted/script.h"
#include "platform/sdl/sdl_window.h"

namespace platform {

class ScriptInWindow : public Input {
public:
    ScriptInWindow(ScriptInput& script, SdlWindow& window) : script_(script), window_(window) {}
    void pollEvents() override {
        window_.pollEvents();
        script_.pollEvents();
    }
    void holdWhileUnfocused() override { window_.holdWhileUnfocused(); }
    bool closed() const override { return stop || script_.closed() || window_.closed(); }
    void readKeys(char keys[256]) override { script_.readKeys(keys); }
    int readPad(int pad) override { return script_.readPad(pad); }

    bool stop = false;  // set to end the run at the next loop test

private:
    ScriptInput& script_;
    SdlWindow& window_;
};

}  // namespace platform
