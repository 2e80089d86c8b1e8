// The browser build's entry points, called by the page (site/page.js):
//   olvend_language(i)   before the start: the texts in language i, its
//                        place in the page's LANGUAGES (languages.js) and in
//                        the game's table alike, as the page chose
//   olvend_start()       once the title's files are in: starts the game and runs
//                        one game frame per 1/60 s on animation frames
//   olvend_touch(f, b, t) a finger on the on-screen pad (WebInput::touch)
// and, for the page's debug mode (index.html?debug):
//   olvend_frames()      loop iterations the live loop has run
//   olvend_state()       the game's state as a JSON object
//   olvend_replay(s, n)  the trace of a script run from a fresh start
//
// The live loop is the frame loop of main/game_loop.h taken apart: the
// browser calls back once per animation frame instead of letting a loop run.

#include <string>

#include "language/translation.h"
#include "main/game_loop.h"
#include "main/trace.h"
#include "platform/backend.h"
#include "platform/frame_steps.h"
#include "platform/scripted/recorder.h"
#include "platform/scripted/script.h"
#include "platform/web/animation_frames.h"
#include "platform/web/page_bridge.h"
#include "platform/web/web_input.h"
#include "platform/web/web_output.h"
#include "state/game_state.h"

namespace {

platform::WebInput input;
platform::WebOutput output;
platform::FrameSteps frameSteps;
bool listening = false;
bool live = false;
bool wasHeld = false;
long long liveFrames = 0;
std::string text;  // the last string handed to the page

void endLive() {
    live = false;
    input.setActive(false);
    shutdownGame();
    platform::detach();
}

bool tick(double now) {
    if (!live) return false;
    // Held while the page is away, or while the last frame drew a picture
    // still on its way: no frame passes, as the desktop's kit holds its loop.
    if (input.held() || olvend_page_waiting() != 0) {
        wasHeld = true;
        return true;
    }
    if (wasHeld) {
        // Back from the background: no catch-up for the time away.
        wasHeld = false;
        frameSteps.reset();
    }
    for (int due = frameSteps.advance(now); due > 0; --due) {
        LoopEnd end;
        if (loopShouldEnd(end)) {
            endLive();
            output.show();
            olvend_page_ended();
            return false;
        }
        runFrame();
        ++liveFrames;
        if (olvend_page_waiting() != 0) break;
    }
    // One painting per animation frame at most, of the last game frame it
    // ran, and none when that is the frame on the canvas.
    output.show();
    return true;
}

// A fresh start, as a new process gets: the game's state as at load.
void freshState() { game = GameState{}; }

// Ends the run once `stopAt` iterations have run (0: never), as a closed
// window would; the script decides everything else.
class StopAfter : public platform::Input {
public:
    StopAfter(platform::Input& script, long long stopAt) : script_(script), stopAt_(stopAt) {}
    void pollEvents() override {
        if (stopAt_ > 0 && tests_++ >= stopAt_) {
            stopped_ = true;
            return;
        }
        script_.pollEvents();
    }
    bool closed() const override { return stopped_ || script_.closed(); }
    void readKeys(char keys[256]) override { script_.readKeys(keys); }
    int readPad(int pad) override { return script_.readPad(pad); }

private:
    platform::Input& script_;
    long long stopAt_;
    long long tests_ = 0;
    bool stopped_ = false;
};

}  // namespace

extern "C" {

void olvend_language(int language) { lang::setLanguage(language); }

void olvend_start() {
    if (live) return;
    if (!listening) {
        input.listen();
        listening = true;
    }
    freshState();
    input.releaseAll();
    frameSteps.reset();
    liveFrames = 0;
    olvend_page_sound_enabled(1);
    platform::attach(&input, &output);
    if (!startGame()) {
        platform::detach();
        olvend_page_ended();
        return;
    }
    live = true;
    input.setActive(true);
    platform::onAnimationFrames(tick);
}

// The on-screen pad (site/touch-pad.js): the buttons under a finger, in
// the game's pad bits, 0 once off them; touched for a new touch.
void olvend_touch(int finger, int bits, int touched) { input.touch(finger, bits, touched != 0); }

double olvend_frames() { return static_cast<double>(liveFrames); }

const char* olvend_state() {
    text = stateObject();
    return text.c_str();
}

// The trace olvend-replay --trace prints for the script, byte for byte, with
// the frames drawn on the page's canvas and no sound. With stopAt > 0 the
// run stops once iteration stopAt has been drawn (no end line then), so the
// canvas keeps that picture. A bad script gives "error: " and the reason.
const char* olvend_replay(const char* scriptText, int stopAt) {
    if (live) endLive();
    platform::Script script;
    std::string error;
    if (!platform::parseScript(std::string_view(scriptText), script, error)) {
        text = "error: " + error;
        return text.c_str();
    }
    platform::ScriptInput scripted(std::move(script));
    StopAfter frames(scripted, stopAt);
    platform::Recorder recorder;
    freshState();
    olvend_page_sound_enabled(0);
    platform::attach(&frames, &output, &recorder);
    text.clear();
    LoopHooks hooks;
    hooks.afterStartup = [&recorder] {
        text += traceFrameLine(0, recorder);
        recorder.clear();
    };
    hooks.afterFrame = [&recorder](long long frame) {
        text += traceFrameLine(frame, recorder);
        recorder.clear();
    };
    const GameRun run = runGame(hooks);
    platform::detach();
    output.show();
    if (run.started && (stopAt <= 0 || run.frames < stopAt)) text += traceEndLine(run.end, run.frames);
    return text.c_str();
}

}  // extern "C"
