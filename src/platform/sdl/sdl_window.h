// The real face: an SDL2 window that is both where frames come from (its
// events, keyboard and first pad) and where they go (its renderer, paced at
// 60 frames per second, a still screen left as it is, and the music).
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/backend.h"
#include "platform/key_latch.h"
#include "platform/problems.h"
#include "platform/sdl/canvas.h"
#include "platform/sdl/frame_pace.h"
#include "platform/sdl/music.h"
#include "platform/sdl/pad.h"
#include "platform/still_screen.h"

namespace platform {

class SdlWindow : public Input, public CanvasOutput {
public:
    SdlWindow() : CanvasOutput(windowCanvas_) {}
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;
    ~SdlWindow() override { shutdown(); }

    // Output
    void configure(int width, int height, const char* caption) override;
    bool init() override;
    void shutdown() override;
    // Fits the canvas to the output as it is now, then clears it. The
    // frame's drawings go through the still screen (still_screen.h): held
    // back while they are those of the frame on the screen.
    void clear() override;
    void drawImage(int x, int y, int image, bool transparent, bool mirrored) override;
    void setFontSize(int size) override;
    void setFontType(int type) override;
    void drawText(int x, int y, const char* text, unsigned color) override;
    // Waits for the frame's turn and shows it, unless it is the frame on
    // the screen already; settles the music.
    void present() override;
    void playMusic(const char* path, int playType) override { music_.play(path, playType); }
    void stopMusic() override { music_.stop(); }

    // Input
    void pollEvents() override;
    void holdWhileUnfocused() override;
    bool closed() const override { return !started_ || closed_; }
    void readKeys(char keys[256]) override;
    int readPad(int pad) override;

    // Told true when the window goes into the background and the loop is
    // held, false when it comes back.
    void onFocusWait(std::function<void(bool waiting)> observer) { focusObserver_ = std::move(observer); }
    // Told the text of the start's problems box before it is shown.
    void onProblemsBox(std::function<void(const std::string&)> observer) { problemsObserver_ = std::move(observer); }
    // The pace of the last init; still readable after shutdown.
    const FramePace* pace() const { return pace_.get(); }
    // The clock the loop is paced by from the next init(): SDL's unless a
    // test gives its own (kept, not owned).
    void paceBy(TimeSource& time) { clock_ = &time; }
    // Frames presented since init (a still screen is not presented again).
    long long presented() const { return presented_; }
    // Whether the player has muted the music (the M key).
    bool musicMuted() const { return music_.muted(); }
    // The SDL render driver in use ("opengl", "software"...), for measuring.
    const std::string& rendererName() const { return rendererName_; }
    // Between the window and full screen, as F11 switches (also for measuring).
    void toggleFullscreen();
    // Whether the pictures and texts are made at the output's own scale,
    // as sharp as they will be (for measuring: false for the few frames
    // after a change of scale).
    bool sharp() const { return windowCanvas_.atScale(); }

private:
    void handle(const SDL_Event& event);
    void key(const SDL_KeyboardEvent& key);
    bool unframedOnX11() const;
    void coverDisplay();
    void fitToOutput();
    void drawNow(std::size_t drawings);
    bool stale();

    int width_ = 800;
    int height_ = 600;
    std::string caption_ = "Olvend";
    std::string rendererName_;
    bool started_ = false;
    Uint32 subsystems_ = 0;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    Canvas windowCanvas_;  // the canvas_ of CanvasOutput
    Music music_;
    Pad pad_;
    SdlTime time_;
    TimeSource* clock_ = &time_;
    std::unique_ptr<FramePace> pace_;
    StillScreen still_;
    // What was under the frame on the screen: the picture's place in the
    // output and whether it was drawn at the output's scale; an expose or
    // lost render targets since.
    SDL_Rect shownPicture_{};
    bool shownSharp_ = false;
    bool exposed_ = false;
    long long presented_ = 0;
    bool closed_ = false;
    bool focused_ = true;
    // Within one batch of events: the pointer or the focus has come back to
    // the window, and SDL has since let go of Alt itself (see key()).
    bool backInWindow_ = false;
    bool altLetGoOnReturn_ = false;
    // The renderer's output the canvas was last fitted to.
    int outputWidth_ = 0;
    int outputHeight_ = 0;
    bool refit_ = false;  // the viewport was reset by SDL
    int framesAtThisSize_ = 0;
    bool placedByUs_ = false;  // full screen over a window the game placed itself
    SDL_Rect windowed_{};      // where that window was before
    KeyLatch keys_;
    std::function<void(bool)> focusObserver_;
    std::function<void(const std::string&)> problemsObserver_;
    bool problemsTold_ = false;  // the start's problems box has had its turn
};

}  // namespace platform
