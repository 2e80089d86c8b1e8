// The browser build's entry points, called by the page (site/page.js).
// What the page asks before it loads the pack, the game deciding for it:
//   olvend_choose_language(asked, tags)  the page's language (its ?lang=,
//                        the browser's tags "de-AT,en"), as an index
//   olvend_pack_order()  the game's files in the order it needs them,
//                        "STAGE<TAB>PATH" a line, stage 0 the title's
//   olvend_list_pack(files)  the site's files, one a line, which the
//                        pictures are looked up in from then on
//   olvend_picture_file(path, d)  the file of picture `path` in the set of
//                        density d for the language set, "" for none
//   olvend_density_for(scale)  the set drawn at `scale` device pixels per
//                        game pixel
//   olvend_fit(w, h)     the canvas for a w x h device-pixel area: its
//                        width, height and scale (three doubles)
//   olvend_screen_size() the game's picture at its own size, the same way
//   olvend_picture_check(bytes, n)  whether a picture file may be
//                        decoded: "WIDTH HEIGHT ALPHA" from its header, or
//                        "!" and why not
//   olvend_key_out(pixels, n)  n pixels of a picture without alpha (RGBA
//                        bytes) with its see-through colour made clear; 1
//                        where any was
// and then:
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

#include <algorithm>
#include <string>

#include "language/language_choice.h"
#include "language/translation.h"
#include "main/game_loop.h"
#include "main/trace.h"
#include "platform/backend.h"
#include "platform/colour_key.h"
#include "platform/frame_steps.h"
#include "platform/image_header.h"
#include "platform/picture_fit.h"
#include "platform/picture_limit.h"
#include "platform/picture_variant.h"
#include "platform/scripted/recorder.h"
#include "platform/scripted/script.h"
#include "platform/web/animation_frames.h"
#include "platform/web/pack_listing.h"
#include "platform/web/page_bridge.h"
#include "platform/web/web_input.h"
#include "platform/web/web_output.h"
#include "state/assets.h"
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

int olvend_choose_language(const char* asked, const char* tags) { return lang::languageOfBrowser(asked, tags); }

const char* olvend_pack_order() {
    text.clear();
    for (const PackFile& file : kPackOrder)
        text += std::to_string(static_cast<int>(file.stage)) + "\t" + file.path + "\n";
    return text.c_str();
}

const double* olvend_screen_size() {
    static const double size[3] = {kScreenWidth, kScreenHeight, 1.0};
    return size;
}

void olvend_list_pack(const char* files) { platform::listPack(files); }

const char* olvend_picture_file(const char* path, int density) {
    text = platform::pictureFile(path, density);
    return text.c_str();
}

int olvend_density_for(double scale) { return platform::densityForScale(scale); }

const double* olvend_fit(int width, int height) {
    static double fitted[3];
    const platform::PictureFit fit = platform::fitPicture(kScreenWidth, kScreenHeight, width, height);
    // A canvas has a pixel at least, however small the page leaves it.
    fitted[0] = std::max(1, fit.picture.w);
    fitted[1] = std::max(1, fit.picture.h);
    fitted[2] = fit.scale;
    return fitted;
}

const char* olvend_picture_check(const unsigned char* bytes, int length) {
    platform::ImageHeader header;
    const platform::PictureLimit limit = platform::pictureLimit(kScreenWidth, kScreenHeight);
    if (bytes == nullptr || length <= 0 ||
        !platform::readImageHeader(bytes, static_cast<std::size_t>(length), header)) {
        text = "!cannot decode the picture";
    } else if (!limit.holds(header.width, header.height)) {
        text = "!" + platform::tooLarge(header.width, header.height, limit);
    } else {
        text = std::to_string(header.width) + " " + std::to_string(header.height) + " " + (header.alpha ? "1" : "0");
    }
    return text.c_str();
}

int olvend_key_out(unsigned char* pixels, int count) {
    return platform::keyOut(pixels, static_cast<std::size_t>(std::max(count, 0)), platform::ByteOrder::Rgba) ? 1 : 0;
}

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
