// The pacer on a simulated clock and a simulated display, so the tests
// count frames and simulated milliseconds, never the wall clock.
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <utility>

#include "platform/sdl/pacer.h"

namespace {

using platform::FramePacer;

class SimulatedClock : public platform::FrameClock {
public:
    double nowMs() override {
        now += 0.002;  // reading the clock takes a little time, so spinning ends
        return now;
    }
    void sleepMs(double ms) override { now += ms + oversleep; }

    double now = 1000.0;
    double oversleep = 0.0;
};

struct Display {
    double refreshHz = 60.0;  // 0: no retrace at all
    bool vsyncWaits = true;   // false: vsync claimed but presents return at once
};

class Simulation {
public:
    // As the window starts: no frames of its own, the game's first frame is
    // the first present.
    Simulation(Display display, bool vsyncAsked)
        : display_(display), vsyncOn_(vsyncAsked), pacer_(clock_, vsyncAsked) {}

    // One frame: the game's work, then the present as the face does it.
    void frame(double workMs = 2.0) {
        clock_.now += workMs;
        pacer_.beforePresent();
        present();
    }
    void present() {
        if (vsyncOn_ && display_.vsyncWaits && display_.refreshHz > 0) {
            const double period = 1000.0 / display_.refreshHz;
            clock_.now = (std::floor(clock_.now / period) + 1) * period;  // to the next retrace
        } else {
            clock_.now += 0.1;
        }
        if (pacer_.afterPresent()) {
            vsyncOn_ = false;
            ++vsyncTurnedOff_;
        }
        if (pacer_.probing()) ++probeFrames_;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }

    void moveTo(Display display) { display_ = display; }
    SimulatedClock& clock() { return clock_; }
    FramePacer& pacer() { return pacer_; }
    bool vsyncOn() const { return vsyncOn_; }
    int vsyncTurnedOff() const { return vsyncTurnedOff_; }
    // Frames presented before the pacer settled on vsync or the timer.
    int probeFrames() const { return probeFrames_; }

    // Figures over the last n intervals.
    platform::PacingFigures last(std::size_t n) const {
        const auto& all = pacer_.intervals();
        std::vector<double> tail(all.end() - static_cast<long>(std::min(n, all.size())), all.end());
        return platform::pacingFigures(tail);
    }
    double shortest() const {
        const auto& all = pacer_.intervals();
        return *std::min_element(all.begin(), all.end());
    }

private:
    Display display_;
    SimulatedClock clock_;
    bool vsyncOn_;
    FramePacer pacer_;
    int vsyncTurnedOff_ = 0;
    int probeFrames_ = 0;
};

struct DisplayCase {
    const char* what;
    Display display;
    bool vsyncAsked;
    FramePacer::Mode mode;
};

void PrintTo(const DisplayCase& c, std::ostream* os) { *os << c.what; }

class Displays : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(Displays, SixtyFramesASecondWhateverTheDisplayDoes) {
    const DisplayCase& c = GetParam();
    Simulation sim(c.display, c.vsyncAsked);
    sim.frames(600);
    EXPECT_EQ(sim.pacer().mode(), c.mode) << c.what;
    EXPECT_EQ(sim.vsyncOn(), c.mode == FramePacer::Mode::Vsync) << c.what;
    EXPECT_LE(sim.vsyncTurnedOff(), 1) << c.what;
    EXPECT_LE(sim.probeFrames(), FramePacer::kWarmupFrames + FramePacer::kProbeFrames + 1) << c.what;
    EXPECT_EQ(sim.pacer().intervals().size(), 599u) << "game frames only: " << c.what;
    const platform::PacingFigures settled = sim.last(300);
    EXPECT_NEAR(settled.fps, 60.0, 0.05) << c.what;
    EXPECT_NEAR(settled.p50, 1000.0 / 60.0, 0.1) << c.what;
    EXPECT_LT(settled.worst, 1000.0 / 60.0 + 0.5) << c.what;
    // Never faster than 60, from the game's first frame on.
    EXPECT_GT(sim.shortest(), 1000.0 / 60.0 * 0.9) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Displays,
    ::testing::Values(DisplayCase{"60 Hz with working vsync", {60.0, true}, true, FramePacer::Mode::Vsync},
                      DisplayCase{"vsync claimed, never waits (Xvfb)", {60.0, false}, true, FramePacer::Mode::Timer},
                      DisplayCase{"144 Hz", {144.0, true}, true, FramePacer::Mode::Timer},
                      DisplayCase{"75 Hz", {75.0, true}, true, FramePacer::Mode::Timer},
                      DisplayCase{"30 Hz", {30.0, true}, true, FramePacer::Mode::Timer},
                      DisplayCase{"no vsync from the renderer", {0.0, false}, false, FramePacer::Mode::Timer}),
    [](const ::testing::TestParamInfo<DisplayCase>& info) {
        std::string name;
        for (const char* c = info.param.what; *c != '\0'; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

// No blank frames before the game's: the pacer decides on the game's own
// frames, and where the present's timing does not hold them (no vsync, or
// vsync that does not wait) the first second is already sixty frames.
TEST(Pacer, TheFirstSecondIsSixtyFramesWithoutBlankFramesBeforeIt) {
    for (const auto& [display, vsyncAsked] :
         {std::pair{Display{60.0, true}, true}, std::pair{Display{60.0, false}, true},
          std::pair{Display{0.0, false}, false}}) {
        Simulation sim(display, vsyncAsked);
        const double start = sim.clock().now;
        sim.frames(61);
        const auto& all = sim.pacer().intervals();
        ASSERT_EQ(all.size(), 60u);
        const platform::PacingFigures first = platform::pacingFigures(all);
        EXPECT_NEAR(first.fps, 60.0, 0.2) << display.refreshHz << " Hz, waits " << display.vsyncWaits;
        EXPECT_GT(first.p50, 1000.0 / 60.0 - 0.2);
        EXPECT_LT(first.worst, 1000.0 / 60.0 + 2.0);
        EXPECT_LT(sim.clock().now - start, 61 * 1000.0 / 60.0 + 1.0);
        EXPECT_FALSE(sim.pacer().probing());
    }
}

// Wherever the game's first frame falls between two retraces, a working
// 60 Hz vsync is recognised, and no frame comes early meanwhile.
TEST(Pacer, WorkingVsyncIsKeptWhateverThePhaseOfTheFirstFrame) {
    for (int step = 0; step < 40; ++step) {
        Simulation sim({60.0, true}, true);
        sim.clock().now = 1000.0 + step * (1000.0 / 60.0 / 40.0);
        sim.frames(200);
        EXPECT_EQ(sim.pacer().mode(), FramePacer::Mode::Vsync) << "step " << step;
        EXPECT_TRUE(sim.vsyncOn()) << "step " << step;
        EXPECT_GT(sim.shortest(), 1000.0 / 60.0 * 0.9) << "step " << step;
        EXPECT_NEAR(sim.last(150).fps, 60.0, 0.05) << "step " << step;
    }
}

// Work that varies from frame to frame (a slow first frame, uploads) does not
// make a display without vsync pass for a 60 Hz one.
TEST(Pacer, VaryingWorkDoesNotPassForVsync) {
    Simulation sim({60.0, false}, true);
    for (int i = 0; i < 200; ++i) sim.frame(i % 7 == 0 ? 9.0 : 1.0 + 0.3 * (i % 5));
    EXPECT_EQ(sim.pacer().mode(), FramePacer::Mode::Timer);
    EXPECT_EQ(sim.vsyncTurnedOff(), 1);
    EXPECT_GT(sim.shortest(), 1000.0 / 60.0 * 0.9);
}

TEST(Pacer, TheScheduleDoesNotDriftWhenSleepsOvershoot) {
    Simulation sim({60.0, false}, false);
    sim.clock().oversleep = 0.9;  // every sleep returns late, still within the spin margin
    sim.frames(60);
    const double start = sim.clock().now;
    sim.frames(6000);
    // 6000 frames are 100 s to within one frame, not 100 s plus the error
    // of every sleep.
    EXPECT_NEAR(sim.clock().now - start, 100000.0, 1000.0 / 60.0);
}

TEST(Pacer, AfterAStallTheGameDoesNotRaceToCatchUp) {
    Simulation sim({60.0, false}, true);
    sim.frames(100);
    ASSERT_EQ(sim.pacer().mode(), FramePacer::Mode::Timer);
    sim.frame(250.0);  // a long frame
    const std::size_t before = sim.pacer().intervals().size();
    sim.frames(30);
    const auto& all = sim.pacer().intervals();
    for (std::size_t i = before; i < all.size(); ++i) EXPECT_GT(all[i], 1000.0 / 60.0 * 0.9) << "frame " << i;
}

TEST(Pacer, ResyncAfterAPauseStartsTheScheduleAnew) {
    Simulation sim({60.0, false}, true);
    sim.frames(100);
    sim.clock().now += 5000.0;  // five seconds in the background
    sim.pacer().resync();
    const std::size_t before = sim.pacer().intervals().size();
    sim.frames(30);
    const auto& all = sim.pacer().intervals();
    ASSERT_EQ(all.size(), before + 29) << "the pause itself is not a frame interval";
    for (std::size_t i = before; i < all.size(); ++i) EXPECT_NEAR(all[i], 1000.0 / 60.0, 0.1);
}

TEST(Pacer, VsyncThatStopsHoldingIsDroppedForTheTimer) {
    // 60 Hz at first; then the window moves to a 144 Hz display.
    Simulation sim({60.0, true}, true);
    sim.frames(200);
    ASSERT_EQ(sim.pacer().mode(), FramePacer::Mode::Vsync);
    sim.moveTo({144.0, true});
    sim.frames(FramePacer::kCheckFrames * 2);
    EXPECT_EQ(sim.pacer().mode(), FramePacer::Mode::Timer);
    EXPECT_FALSE(sim.vsyncOn());
    sim.frames(300);
    EXPECT_NEAR(sim.last(300).fps, 60.0, 0.05);
    EXPECT_LT(sim.last(300).worst, 1000.0 / 60.0 + 0.5);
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
