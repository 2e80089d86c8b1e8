// The game's frame clock on made-up timestamps (the browser's animation
// frames, the desktop's presents): 60 game frames a second at any refresh
// rate, steady on a wandering 60 Hz beat, and no burst after a stall or a
// hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/frame_steps.h"

namespace {

using platform::FrameSteps;

// Game frames run over `seconds` of animation frames at `hertz`, each
// timestamp moved by `wander(i)` milliseconds; also the most and fewest
// frames any one animation frame ran.
struct Outcome {
    long long frames = 0;
    int most = 0;
    int fewest = 1 << 30;
};

template <class Wander>
Outcome play(double hertz, double seconds, Wander wander) {
    FrameSteps clock;
    Outcome run;
    const long long ticks = std::llround(hertz * seconds);
    for (long long i = 0; i < ticks; ++i) {
        const int due = clock.advance(1000.0 + i * 1000.0 / hertz + wander(i));
        run.frames += due;
        if (i > 0) {
            run.most = std::max(run.most, due);
            run.fewest = std::min(run.fewest, due);
        }
    }
    return run;
}

double still(long long) { return 0.0; }

TEST(FrameSteps, SixtyGameFramesASecondAtEveryRefreshRate) {
    // Down to 15 Hz: a browser that paints a large page slowly still gets
    // the game's full speed, in bigger steps.
    for (const double hertz : {15.0, 20.0, 30.0, 59.94, 60.0, 75.0, 90.0, 120.0, 144.0, 165.0, 240.0}) {
        const Outcome run = play(hertz, 100.0, still);
        const int perRefresh = static_cast<int>(std::ceil(60.0 / hertz));
        EXPECT_NEAR(run.frames, 6000, perRefresh + 1) << hertz << " Hz";
        // Never more than the game frames one refresh can hold (2 at 30 Hz).
        EXPECT_LE(run.most, perRefresh) << hertz << " Hz";
    }
}

TEST(FrameSteps, AWanderingSixtyHertzBeatRunsOneFrameEachTime) {
    // Timestamps a fraction of a millisecond early or late, as browsers give.
    const Outcome run = play(60.0, 60.0, [](long long i) { return ((i * 7919) % 11 - 5) * 0.1; });
    EXPECT_EQ(run.most, 1);
    EXPECT_EQ(run.fewest, 1);
    EXPECT_NEAR(run.frames, 3600, 1);
}

TEST(FrameSteps, FallenBehindItRunsAFewFramesAndAfterAStallOne) {
    // How long since the last timestamp, and the frames due then.
    const struct {
        double gapMs;
        int due;
    } cases[] = {
        {1000.0 / 60.0, 1},
        {3 * 1000.0 / 60.0, 3},
        {100.0, FrameSteps::kMaxCatchUp},  // a slow engine, or a slow frame: capped
        {FrameSteps::kStallMs - 1.0, FrameSteps::kMaxCatchUp},
        {FrameSteps::kStallMs + 1.0, 1},  // a stall: no catching up at all
        {10000.0, 1},                     // the process stopped for ten seconds
    };
    for (const auto& c : cases) {
        FrameSteps clock;
        EXPECT_EQ(clock.advance(0.0), 1);  // the first timestamp runs one at once
        EXPECT_EQ(clock.advance(1000.0 / 60.0), 1);
        EXPECT_EQ(clock.advance(1000.0 / 60.0 + c.gapMs), c.due) << c.gapMs << " ms";
        // Then the beat again, with no debt carried over.
        EXPECT_EQ(clock.advance(2 * 1000.0 / 60.0 + c.gapMs), 1) << c.gapMs << " ms";
    }
}

TEST(FrameSteps, TheNextFrameFallsDueWhenItSays) {
    FrameSteps clock;
    EXPECT_EQ(clock.untilNextMs(0.0), 0.0) << "not started: due at once";
    clock.advance(100.0);
    for (const double after : {0.0, 5.0, 16.0}) {
        const double wait = clock.untilNextMs(100.0 + after);
        EXPECT_NEAR(wait, 1000.0 / 60.0 - after, 1e-9);
    }
    EXPECT_EQ(clock.advance(100.0 + 5.0), 0);
    EXPECT_EQ(clock.advance(100.0 + 5.0 + clock.untilNextMs(105.0)), 1);
}

TEST(FrameSteps, AfterAResetTheTimeAwayIsForgotten) {
    FrameSteps clock;
    clock.advance(0.0);
    clock.advance(10.0);  // owes most of a frame
    clock.reset();
    EXPECT_EQ(clock.advance(60000.0), 1);
    EXPECT_EQ(clock.advance(60000.0 + 8.0), 0);
    EXPECT_EQ(clock.advance(60000.0 + 1000.0 / 60.0), 1);
}

TEST(FrameSteps, AClockGoingBackRunsNothing) {
    FrameSteps clock;
    clock.advance(1000.0);
    EXPECT_EQ(clock.advance(900.0), 0);
    EXPECT_EQ(clock.advance(900.0 + 1000.0 / 60.0), 1);
}

}  // namespace
