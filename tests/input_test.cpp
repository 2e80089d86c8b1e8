// Hold counters, the repeat rule and the direction controls.
#include <gtest/gtest.h>

#include <climits>

#include "harness.h"
#include "input/input.h"

namespace {

TEST(RepeatTick, TicksAtOneAndEveryTwentyAfter) {
    struct Case {
        std::int32_t count;
        bool tick;
    };
    const Case cases[] = {{0, false},  {1, true},  {2, false}, {19, false},  {20, true},         {21, false},
                          {39, false}, {40, true}, {60, true}, {-20, false}, {INT32_MAX, false}, {2000000000, true}};
    for (const Case& c : cases) EXPECT_EQ(isRepeatTick(c.count), c.tick) << "count " << c.count;
}

// Each control's keys and pad bit feed one counter; two sources held
// together still count one per frame, and one frame up resets it.
TEST(HoldCounters, CountEveryFrameHeldFromAnySource) {
    struct Case {
        const char* held;
        std::int32_t GameState::*counter;
    };
    const Case cases[] = {
        {"X", &GameState::holdMenu},
        {"pad:b", &GameState::holdMenu},
        {"Z", &GameState::holdZ},
        {"Up", &GameState::holdUp},
        {"W", &GameState::holdUp},
        {"pad:up", &GameState::holdUp},
        {"Up W pad:up", &GameState::holdUp},
        {"Down", &GameState::holdDown},
        {"S", &GameState::holdDown},
        {"pad:down", &GameState::holdDown},
        {"Return", &GameState::holdEnter},
        {"pad:a", &GameState::holdEnter},
        {"Return pad:a", &GameState::holdEnter},
    };
    for (const Case& c : cases) {
        // Held 3 frames, up 1, held again 1. Stay on HowToPlay-free ground:
        // holding these on the title only moves the cursor or confirms, so
        // read the counters before any confirmation could change screen.
        Harness h(script({std::string("3 ") + c.held, "1", std::string("1 ") + c.held}));
        h.finish();
        ASSERT_EQ(h.frames.size(), 5u) << c.held;
        EXPECT_EQ(h.frames[0].state.*c.counter, 1) << c.held;
        EXPECT_EQ(h.frames[2].state.*c.counter, 3) << c.held;
        EXPECT_EQ(h.frames[3].state.*c.counter, 0) << c.held;
        EXPECT_EQ(h.frames[4].state.*c.counter, 1) << c.held;
    }
}

TEST(HoldCounters, KeysOfOtherControlsDoNotCount) {
    Harness h(script({"2 Left Right A D pad:left pad:right Escape"}));
    h.step();
    const GameState& s = h.frames[0].state;
    EXPECT_EQ(s.holdZ + s.holdMenu + s.holdUp + s.holdDown + s.holdEnter, 0);
}

// A counter held for 2^31 frames would overflow; it stops at the largest value.
TEST(HoldCounters, StopAtTheLargestValueInsteadOfOverflowing) {
    Harness h(script({"2 Z"}));
    game.holdZ = INT32_MAX - 1;
    h.steps(2);
    EXPECT_EQ(h.frames[0].state.holdZ, INT32_MAX);
    EXPECT_EQ(h.frames[1].state.holdZ, INT32_MAX);
}

TEST(Direction, EachControlHasTwoKeysAndAPadBit) {
    struct Case {
        const char* held;
        std::int32_t facing;
    };
    const Case cases[] = {{"D", FacingRight}, {"Right", FacingRight}, {"pad:right", FacingRight},
                          {"A", FacingLeft},  {"Left", FacingLeft},   {"pad:left", FacingLeft},
                          {"W", FacingUp},    {"Up", FacingUp},       {"pad:up", FacingUp},
                          {"S", FacingDown},  {"Down", FacingDown},   {"pad:down", FacingDown}};
    for (const Case& c : cases) {
        Harness h(script({std::string("1 ") + c.held}));
        h.step();
        for (std::int32_t facing = FacingRight; facing <= FacingDown; ++facing) {
            EXPECT_EQ(directionHeld(facing), facing == c.facing) << c.held << " facing " << facing;
        }
    }
}

}  // namespace
