#include "platform/sdl/sdl_window.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/keys.h"
#include "platform/problems.h"
#include "platform/sdl/display_scale.h"
#include "platform/sdl/problems_box.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/window_icon.h"

namespace {
// Why the game could not start, on stderr and in a message box: a game
// started from a menu or a double-click (on Windows, a program without a
// console) has nowhere else to say it. Without a display there is no box,
// and the line on stderr is all.
void failedStart(const char* format, ...) {
    char reason[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(reason, sizeof reason, format, arguments);
    va_end(arguments);
    platform::reportProblem(reason);
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Olvend", reason, nullptr);
}

// Whether SDL here draws through X11 or Wayland, which need a display named
// in the environment; without one it would try drivers (the console's
// KMSDRM) a desktop game has no business taking over.
bool needsDisplayVariable() {
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* name = SDL_GetVideoDriver(i);
        if (name != nullptr && (std::strcmp(name, "x11") == 0 || std::strcmp(name, "wayland") == 0)) return true;
    }
    return false;
}
}  // namespace

namespace platform {

void SdlWindow::configure(int width, int height, const char* caption) {
    width_ = width;
    height_ = height;
    caption_ = caption != nullptr ? caption : "";
}

bool SdlWindow::init() {
    if (started_) return true;
    // A windowed game has no business switching the desktop's compositor off.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    const char* askedDriver = std::getenv("SDL_VIDEODRIVER");
    const bool driverAsked = askedDriver != nullptr && askedDriver[0] != '\0';
    if (!driverAsked && needsDisplayVariable() && std::getenv("DISPLAY") == nullptr &&
        std::getenv("WAYLAND_DISPLAY") == nullptr) {
        failedStart("cannot open the game window: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        failedStart("cannot open the game window: no display (%s)", SDL_GetError());
        return false;
    }
    subsystems_ = SDL_INIT_VIDEO;
    // SDL falls back on drivers that show nothing; a game nobody can see has
    // not started, unless those were asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driverAsked && driver != nullptr &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        failedStart("cannot open the game window: no display (only SDL's \"%s\" video driver is available)", driver);
        shutdown();
        return false;
    }
    // Opens at the game's own size, windowed; the player may then resize it
    // or go full screen, and the canvas fits the 800x600 picture to the
    // renderer's output, at the display's real pixel density.
    // On Windows, as big on screen as the display's scale makes it (1200x900
    // pixels at 150 %), so that the canvas draws at the real pixels.
    const float scale = windowScale(0);
    window_ =
        SDL_CreateWindow(caption_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         static_cast<int>(std::lround(width_ * scale)), static_cast<int>(std::lround(height_ * scale)),
                         SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ == nullptr) {
        failedStart("cannot open the game window: %s", SDL_GetError());
        shutdown();
        return false;
    }
    setWindowIcon(window_);
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_ == nullptr) {
        failedStart("cannot draw in the game window: no renderer (%s)", SDL_GetError());
        shutdown();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, width_ / 4, height_ / 4);
    SDL_RendererInfo info;
    rendererName_ = SDL_GetRendererInfo(renderer_, &info) == 0 && info.name != nullptr ? info.name : "";
    // Vsync stays asked for: where the present waits for a 60 Hz retrace,
    // the pace has nothing to wait for itself (frame_pace.h).
    pace_ = std::make_unique<FramePace>(*clock_);
    still_.forget();
    presented_ = 0;
    started_ = true;
    closed_ = false;
    focused_ = true;
    keys_.releaseAll();

    canvas_.start(renderer_, width_, height_);
    SDL_GetRendererOutputSize(renderer_, &outputWidth_, &outputHeight_);
    refit_ = false;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        subsystems_ |= SDL_INIT_GAMECONTROLLER;
        pad_.open();
    } else {
        reportProblem(std::string("no game pad support (") + SDL_GetError() + "); the keyboard alone plays");
    }
    // The audio device is opened by the first piece of music the game asks
    // for, after its pictures are loaded.
    return true;
}

void SdlWindow::shutdown() {
    music_.close();
    pad_.close();
    canvas_.stop();
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    window_ = nullptr;
    // The pace is kept (with its measurements) until the next init.
    if (subsystems_ != 0) SDL_QuitSubSystem(subsystems_);
    subsystems_ = 0;
    if (started_) SDL_Quit();
    started_ = false;
}

void SdlWindow::clear() {
    fitToOutput();
    drawNow(still_.clear());
}

void SdlWindow::drawImage(int x, int y, int image, bool transparent, bool mirrored) {
    drawNow(still_.drawImage(x, y, image, transparent, mirrored));
}

void SdlWindow::setFontSize(int size) {
    canvas_.setFontSize(size);
    still_.setFontSize(size);
}

void SdlWindow::setFontType(int type) {
    canvas_.setFontType(type);
    still_.setFontType(type);
}

void SdlWindow::drawText(int x, int y, const char* text, unsigned color) {
    drawNow(still_.drawText(x, y, text, color));
}

// The frame's last drawings, as the still screen says: none while the frame
// so far is the one on the screen.
void SdlWindow::drawNow(std::size_t drawings) {
    if (drawings > 0) still_.drawLast(drawings, canvas_);
}

// Whether the frame on the screen must be drawn again though the game drew
// the same: the picture has moved or been made at another scale, or the
// window was exposed or lost what the renderer kept.
bool SdlWindow::stale() {
    const SDL_Rect picture = canvas_.picture();
    const bool moved = picture.x != shownPicture_.x || picture.y != shownPicture_.y || picture.w != shownPicture_.w ||
                       picture.h != shownPicture_.h || canvas_.atScale() != shownSharp_;
    const bool stale = moved || exposed_;
    shownPicture_ = picture;
    shownSharp_ = canvas_.atScale();
    exposed_ = false;
    return stale;
}

void SdlWindow::present() {
    if (renderer_ == nullptr) return;
    // What went wrong at start is told before the title shows (on Windows).
    // The time the box was up is not frames missed.
    if (!problemsTold_) {
        if (showProblemsBox(window_, problemsObserver_)) pace_->resync();
        problemsTold_ = true;
    }
    if (pace_->waitForTurn()) {
        if (still_.show(stale())) {
            drawNow(still_.held());
            canvas_.finish();
            SDL_RenderPresent(renderer_);
            ++presented_;
        }
        pace_->shown();
    }
    music_.settle();
}

void SdlWindow::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:  // the close button, Alt+F4, the window manager, SIGTERM or SIGINT
            closed_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) focused_ = false;
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) focused_ = true;
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || event.window.event == SDL_WINDOWEVENT_ENTER) {
                backInWindow_ = true;
            }
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
            // SDL puts the renderer's viewport back to the whole output then.
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) refit_ = true;
            // The window system may have lost what was on the screen.
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SHOWN ||
                event.window.event == SDL_WINDOWEVENT_RESTORED) {
                exposed_ = true;
            }
            break;
        // The renderer lost its targets (or the device): the frame on the
        // screen is drawn again.
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET: exposed_ = true; break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: key(event.key); break;
        // An output SDL has open (which is not 0) is the music's: nothing
        // else opens one.
        case SDL_AUDIODEVICEREMOVED:
            if (event.adevice.iscapture == 0 && event.adevice.which != 0) music_.deviceRemoved();
            break;
        default: pad_.handle(event); break;
    }
}

// Keys by their place on the keyboard (SDL's scancodes), whatever their
// labels: the latch sees them in the game's numbering.
//
// When the pointer or the focus comes back (the window manager's doing,
// after a switch to or from full screen), SDL reads the keyboard as the X
// server has it by then and lets go of the keys no longer down, ahead of
// key events still waiting in the queue: an Alt+Return typed while the game
// was busy (making its pictures again at the new scale takes a few frames'
// time) then came as Alt let go, then a plain Return, which picked the
// title menu's entry or answered a prompt. An Alt that SDL let go of so, in
// the same batch of events, still holds for the Return that follows it.
void SdlWindow::key(const SDL_KeyboardEvent& key) {
    const int code = keyCodeOf(key.keysym.scancode);
    const bool alt = code == KEY_INPUT_LALT || code == KEY_INPUT_RALT;
    if (key.type == SDL_KEYUP) {
        if (alt && backInWindow_) altLetGoOnReturn_ = true;
        keys_.release(code);
        return;
    }
    const bool altHeld = (key.keysym.mod & KMOD_ALT) != 0 || (code == KEY_INPUT_RETURN && altLetGoOnReturn_);
    if (!alt) altLetGoOnReturn_ = false;
    switch (keys_.press(code, key.repeat != 0, altHeld)) {
        case KeyPress::FullScreen: toggleFullscreen(); break;
        case KeyPress::Mute: music_.mute(!music_.muted()); break;
        default: break;
    }
}

void SdlWindow::pollEvents() {
    SDL_Event event;
    while (started_ && !closed_ && SDL_PollEvent(&event)) handle(event);
    backInWindow_ = false;
    altLetGoOnReturn_ = false;
}

// In the background no frame passes and the music holds; a close request
// still ends the loop.
void SdlWindow::holdWhileUnfocused() {
    if (!started_ || closed_ || focused_) return;
    music_.pause(true);
    if (focusObserver_) focusObserver_(true);
    SDL_Event event;
    while (!closed_ && !focused_) {
        // The timeout only bounds how long a signal's quit event can wait
        // to be noticed; nothing runs on it.
        if (SDL_WaitEventTimeout(&event, 250) != 0) handle(event);
    }
    pollEvents();
    if (focusObserver_) focusObserver_(false);
    music_.pause(false);
    pace_->resync();
    exposed_ = true;
    // Whatever was tapped on the way back in is not a press in the game.
    keys_.forgetTaps();
}

// The output's size is asked of the renderer every frame, never assumed from
// what was asked of the window: a window manager may refuse or change a
// size, and without one, full screen changes nothing. The images and texts
// are made again at a new scale once it has held for a few frames, so that
// dragging the window's edge does not remake them at every step; a switch
// to or from full screen waits those frames too.
void SdlWindow::fitToOutput() {
    constexpr int kSettleFrames = 3;
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) return;
    if (refit_ || width != outputWidth_ || height != outputHeight_) {
        canvas_.fitTo(width, height);
        outputWidth_ = width;
        outputHeight_ = height;
        refit_ = false;
        framesAtThisSize_ = 0;
    } else if (!canvas_.atScale() && ++framesAtThisSize_ >= kSettleFrames) {
        canvas_.remakeAtScale();
    }
}

void SdlWindow::readKeys(char keys[256]) { keys_.snapshot(keys); }

void SdlWindow::toggleFullscreen() {
    if (window_ == nullptr) return;
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    if (!full) {
        placedByUs_ = unframedOnX11();
        if (placedByUs_) {
            SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
            SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
            coverDisplay();
        }
    }
    // The desktop's own mode: no mode switch, the picture is scaled instead.
    const bool switched = SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
    if (!switched) {
        reportProblem(std::string("cannot switch ") + (full ? "out of" : "to") + " full screen: " + SDL_GetError());
    }
    // Back in the window (or still in it), as it was before.
    if (placedByUs_ && full == switched) {
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
        placedByUs_ = false;
    }
}

// On X, full screen is the window manager's to grant, and it puts the window
// back afterwards. With none (a kiosk, a bare X session), SDL takes the
// window for full screen while the X window keeps its size and place, and
// the picture would be cut off; but then a window is placed and sized just
// as its program asks. A window with no frame round it may have no manager:
// the game covers the display itself before asking, and puts the window back
// after. (A framed window has a manager, which would take the covering for
// the window's own size and put it back there.)
bool SdlWindow::unframedOnX11() const {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "x11") != 0) return false;
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    const bool framed = SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0 &&
                        (top > 0 || left > 0 || bottom > 0 || right > 0);
    return !framed;
}

void SdlWindow::coverDisplay() {
    SDL_Rect bounds;
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetDisplayBounds(display, &bounds) != 0) return;
    SDL_SetWindowPosition(window_, bounds.x, bounds.y);
    SDL_SetWindowSize(window_, bounds.w, bounds.h);
}

int SdlWindow::readPad(int pad) { return pad == 1 ? pad_.bits() : 0; }

}  // namespace platform
