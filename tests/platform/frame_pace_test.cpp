// The window's pace on a simulated clock and a simulated display, so the
// tests count frames and never wait: 60 game frames a second on any display,
// vsync left to do the waiting where it does, and no burst after a stall.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/frame_steps.h"
#include "platform/sdl/frame_pace.h"

namespace {

using platform::FramePace;
constexpr double kFrameMs = 1000.0 / 60.0;

struct Display {
    double refreshHz;  // 0: no display beat at all
    bool vsyncWaits;   // the present waits for the retrace (Xvfb's does not)
};

class SimulatedTime : public platform::TimeSource {
public:
    double nowMs() override { return now; }
    void sleepMs(double ms) override {
        ++sleeps;
        now += std::max(ms, 0.0) + oversleep;
    }
    double now = 1000.0;
    double oversleep = 0.05;  // a sleep returns a little late, as a real one does
    int sleeps = 0;
};

// The window's present path: wait for the frame's turn; present (unless the
// screen is still), which on a display that keeps vsync returns on the next
// retrace; then tell the pace.
class Simulation {
public:
    explicit Simulation(Display display) : display_(display), pace_(time_) {}

    void frame(double workMs = 1.0, bool still = false) {
        time_.now += workMs;
        ++gameFrames_;
        if (!pace_.waitForTurn()) return;
        if (!still) present();
        pace_.shown();
    }
    void frames(int n, bool still = false) {
        for (int i = 0; i < n; ++i) frame(1.0, still);
    }

    SimulatedTime& time() { return time_; }
    FramePace& pace() { return pace_; }
    long long gameFrames() const { return gameFrames_; }
    long long presents() const { return presents_; }
    platform::PacingFigures last(std::size_t n) const {
        const auto& all = pace_.intervals();
        std::vector<double> tail(all.end() - static_cast<std::ptrdiff_t>(std::min(n, all.size())), all.end());
        return platform::pacingFigures(tail);
    }

private:
    void present() {
        ++presents_;
        time_.now += 0.1;
        if (display_.vsyncWaits && display_.refreshHz > 0.0) {
            const double period = 1000.0 / display_.refreshHz;
            time_.now = (std::floor(time_.now / period) + 1.0) * period;
        }
    }

    Display display_;
    SimulatedTime time_;
    FramePace pace_;
    long long gameFrames_ = 0;
    long long presents_ = 0;
};

struct DisplayCase {
    const char* what;
    Display display;
};

class Pace : public ::testing::TestWithParam<DisplayCase> {};

// A hundred seconds of play: six thousand game frames whatever the display,
// the screen moving or still.
TEST_P(Pace, SixtyGameFramesASecond) {
    const DisplayCase& c = GetParam();
    for (const bool still : {false, true}) {
        Simulation sim(c.display);
        sim.frames(60, still);
        const double start = sim.time().now;
        const long long before = sim.gameFrames();
        while (sim.time().now - start < 100000.0) sim.frame(1.0, still);
        EXPECT_NEAR(static_cast<double>(sim.gameFrames() - before), 6000.0, 3.0) << c.what << (still ? ", still" : "");
        // Shown on the display's beat where vsync waits; else on the game's.
        const bool slowerDisplay = !still && c.display.vsyncWaits && c.display.refreshHz < 60.0;
        EXPECT_NEAR(sim.last(3000).fps, slowerDisplay ? c.display.refreshHz : 60.0, 0.2) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Displays, Pace,
                         ::testing::Values(DisplayCase{"60 Hz with working vsync", {60.0, true}},
                                           DisplayCase{"59.94 Hz with working vsync", {59.94, true}},
                                           DisplayCase{"vsync claimed, never waits (Xvfb)", {60.0, false}},
                                           DisplayCase{"144 Hz", {144.0, true}}, DisplayCase{"75 Hz", {75.0, true}},
                                           DisplayCase{"30 Hz", {30.0, true}}, DisplayCase{"no vsync", {0.0, false}}),
                         [](const ::testing::TestParamInfo<DisplayCase>& info) {
                             std::string name;
                             for (const char* c = info.param.what; *c != '\0'; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

TEST(Pace, WorkingVsyncDoesTheWaitingAndTheIntervalsAreTheDisplays) {
    Simulation sim({60.0, true});
    sim.frames(60);
    const int sleeps = sim.time().sleeps;
    sim.frames(600);
    EXPECT_EQ(sim.time().sleeps, sleeps) << "slept where the present waits for the retrace";
    EXPECT_EQ(sim.presents(), 660);
    EXPECT_NEAR(sim.last(600).p50, kFrameMs, 0.01);
    EXPECT_NEAR(sim.last(600).worst, kFrameMs, 0.01);
}

TEST(Pace, WithoutVsyncEachFrameIsShownOnTheBeat) {
    Simulation sim({60.0, false});
    sim.frames(60);
    sim.frames(600);
    const platform::PacingFigures f = sim.last(600);
    EXPECT_NEAR(f.p50, kFrameMs, 0.1);
    EXPECT_LT(f.worst, kFrameMs + 0.2);
    EXPECT_GT(sim.last(600).p50, kFrameMs - 0.2);
}

TEST(Pace, TheScheduleDoesNotDriftWhenSleepsOvershoot) {
    Simulation sim({0.0, false});
    sim.time().oversleep = 0.9;
    sim.frames(60);
    const double start = sim.time().now;
    sim.frames(6000);
    // 6000 frames are 100 s to within one frame, not 100 s plus the error
    // of every sleep.
    EXPECT_NEAR(sim.time().now - start, 100000.0, kFrameMs);
}

// A slow frame is caught up on (the game keeps its speed, only the last of
// the frames due is shown); a stall, whether a long frame or the process
// stopped for ten seconds (kill -STOP), is not: no burst of frames after it.
TEST(Pace, ASlowFrameIsCaughtUpOnAndAStallIsNot) {
    const struct {
        double workMs;
        bool caughtUp;
        int atMostAfter;  // game frames run in the first 1/60 s after it
    } cases[] = {{40.0, true, 3}, {platform::FrameSteps::kStallMs + 10.0, false, 1}, {10000.0, false, 1}};
    for (const auto& c : cases) {
        for (const Display display : {Display{60.0, true}, Display{60.0, false}}) {
            Simulation sim(display);
            sim.frames(100);
            const double start = sim.time().now;
            const long long before = sim.gameFrames();
            sim.frame(c.workMs);
            const double after = sim.time().now;
            while (sim.time().now < after + kFrameMs - 0.5) sim.frame(0.0);
            EXPECT_LE(sim.gameFrames() - before - 1, c.atMostAfter) << c.workMs << " ms";
            while (sim.time().now < after + 1000.0) sim.frame();
            const double played = sim.time().now - start - (c.caughtUp ? 0.0 : c.workMs);
            EXPECT_NEAR(static_cast<double>(sim.gameFrames() - before), played / kFrameMs, 2.0)
                << c.workMs << " ms, " << display.refreshHz << " Hz, vsync waits: " << display.vsyncWaits;
        }
    }
}

TEST(Pace, ResyncAfterAPauseStartsAnewWithoutCatchingUp) {
    Simulation sim({60.0, false});
    sim.frames(100);
    sim.time().now += 5000.0;  // five seconds in the background
    sim.pace().resync();
    const std::size_t before = sim.pace().intervals().size();
    const double start = sim.time().now;
    sim.frames(30);
    const auto& all = sim.pace().intervals();
    ASSERT_EQ(all.size(), before + 29) << "the pause itself is not a frame interval";
    for (std::size_t i = before; i < all.size(); ++i) EXPECT_NEAR(all[i], kFrameMs, 0.2);
    EXPECT_NEAR(sim.time().now - start, 29 * kFrameMs + 1.0, 1.0);
}

TEST(PacingFigures, PercentilesOfKnownIntervals) {
    std::vector<double> intervals(100, 16.0);
    intervals[99] = 40.0;
    intervals[98] = 30.0;
    const platform::PacingFigures f = platform::pacingFigures(intervals);
    EXPECT_EQ(f.frames, 100u);
    EXPECT_DOUBLE_EQ(f.p50, 16.0);
    EXPECT_DOUBLE_EQ(f.p99, 30.0);
    EXPECT_DOUBLE_EQ(f.worst, 40.0);
    EXPECT_NEAR(f.fps, 1000.0 * 100 / (98 * 16.0 + 70.0), 1e-9);
    EXPECT_EQ(platform::pacingFigures({}).frames, 0u);
}

}  // namespace
