// The real window on SDL's dummy driver: a still screen is not presented
// again, until the game draws something else or the window system needs it
// (an expose, the renderer's targets lost, a new size).
#include <gtest/gtest.h>

#include <SDL.h>

#include "dummy_window.h"

namespace {

// Time that passes only as the window sleeps, plus a millisecond of work a
// frame: however slow the machine, every frame comes on its turn.
class FrameTime : public platform::TimeSource {
public:
    double nowMs() override { return now += 1.0; }
    void sleepMs(double ms) override { now += ms > 0.0 ? ms : 0.0; }
    double now = 1000.0;
};

class WindowStill : public DummyWindow {
protected:
    void SetUp() override {
        window.paceBy(time);
        DummyWindow::SetUp();
    }
    FrameTime time;
    void frame(int x = 0) {
        window.clear();
        window.drawImage(x, 0, -1, false, false);  // no picture: a drawing all the same
        window.present();
    }
    void windowEvent(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        e.window.windowID = 0;
        SDL_PushEvent(&e);
        window.pollEvents();
    }
    void event(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        SDL_PushEvent(&e);
        window.pollEvents();
    }
};

TEST_F(WindowStill, OnlyAChangedOrExposedFrameIsPresented) {
    frame();
    EXPECT_EQ(window.presented(), 1);
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(window.presented(), 1) << "a still screen presented again";
    frame(10);
    EXPECT_EQ(window.presented(), 2) << "a changed frame not presented";
    frame(10);
    EXPECT_EQ(window.presented(), 2);

    windowEvent(SDL_WINDOWEVENT_EXPOSED);
    frame(10);
    EXPECT_EQ(window.presented(), 3) << "not presented again after an expose";
    event(SDL_RENDER_TARGETS_RESET);
    frame(10);
    EXPECT_EQ(window.presented(), 4) << "not presented again after the targets were lost";
    event(SDL_RENDER_DEVICE_RESET);
    frame(10);
    EXPECT_EQ(window.presented(), 5) << "not presented again after the device was lost";
    frame(10);
    EXPECT_EQ(window.presented(), 5);
    // The frames passed all the same, one per 1/60 s.
    EXPECT_EQ(window.pace()->intervals().size(), 11u);
}

}  // namespace
