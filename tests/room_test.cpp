// Movement, the room bounds, the blocked furniture and the step back.
#include <gtest/gtest.h>

#include "harness.h"
#include "room/room.h"

namespace {

// Each row of the table below becomes one test: the player stands at a place, one frame runs with
// the given controls held, and the resulting position and facing are compared with the row. The
// later tests run many frames and inspect the recorded state of each, covering the dialogue lock,
// straight walks and a long pseudo-random walk. The expected positions rest on a step of 3 per
// frame, bounds of 240 to 492 in x and 160 to 336 in y, and the blocked areas.
struct MoveCase {
    const char* name;
    std::int32_t x, y;
    const char* held;
    std::int32_t endX, endY, endFacing;
};

// GoogleTest finds this overload through the type's namespace, so a failing row is reported by its
// name instead of as raw bytes.
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

// The fixture holds nothing of its own; it only gives the table its parameter type, and GetParam()
// hands out one row per test.
class OneFrameMove : public ::testing::TestWithParam<MoveCase> {};

TEST_P(OneFrameMove, EndsWhereTheRulesPutIt) {
    const MoveCase& c = GetParam();
    // The 1 is the number of frames the controls are held, so exactly one move is tested.
    Harness h(script({std::string("1 ") + c.held}));
    standAt(c.x, c.y);
    h.step();
    // A blocked step is taken back by reversing the step, not by restoring the old position, and
    // the clamp comes first. OvershootAtTheTv shows it: from (240, 209), Left and Down give (237,
    // 212), the clamp makes it (240, 212), that is inside the Tv's area, and the reversal ends at
    // (243, 209).
    EXPECT_EQ(game.playerX, c.endX);
    EXPECT_EQ(game.playerY, c.endY);
    // A blocked step still turns the player: DeskLeftEdgeBlocks stays at x 340 but must end facing
    // right.
    EXPECT_EQ(game.facing, c.endFacing);
}

// Every blocked area at each of its edges: a step that lands inside is
// undone, a step that lands one pixel (or one step) outside is not.
INSTANTIATE_TEST_SUITE_P(Room, OneFrameMove,
                         ::testing::Values(MoveCase{"DeskLeftEdgeBlocks", 340, 250, "Right", 340, 250, FacingRight},
                                           MoveCase{"DeskLeftEdgeOpen", 337, 250, "Right", 340, 250, FacingRight},
                                           MoveCase{"DeskRightEdgeBlocks", 414, 250, "Left", 414, 250, FacingLeft},
                                           MoveCase{"DeskRightEdgeOpen", 417, 250, "Left", 414, 250, FacingLeft},
                                           MoveCase{"DeskBottomBlocks", 375, 293, "Up", 375, 293, FacingUp},
                                           MoveCase{"DeskBottomOpen", 375, 295, "Up", 375, 292, FacingUp},
                                           MoveCase{"DeskTopBlocks", 375, 223, "Down", 375, 223, FacingDown},
                                           MoveCase{"DeskTopOpen", 375, 222, "Down", 375, 225, FacingDown},
                                           MoveCase{"TvRightEdgeBlocks", 267, 250, "Left", 267, 250, FacingLeft},
                                           MoveCase{"TvRightEdgeOpen", 270, 250, "A", 267, 250, FacingLeft},
                                           MoveCase{"TvTopBlocks", 249, 208, "Down", 249, 208, FacingDown},
                                           MoveCase{"TvTopOpen", 249, 207, "S", 249, 210, FacingDown},
                                           MoveCase{"TvBottomBlocks", 249, 294, "Up", 249, 294, FacingUp},
                                           MoveCase{"TvBottomOpen", 249, 295, "Up", 249, 292, FacingUp},
                                           MoveCase{"WardrobeLeftBlocks", 340, 170, "Right", 340, 170, FacingRight},
                                           MoveCase{"WardrobeRightBlocks", 394, 170, "Left", 394, 170, FacingLeft},
                                           MoveCase{"WardrobeRightOpen", 397, 170, "Left", 394, 170, FacingLeft},
                                           MoveCase{"WardrobeBottomBlocks", 360, 182, "Up", 360, 182, FacingUp},
                                           MoveCase{"WardrobeBottomOpen", 360, 183, "W", 360, 180, FacingUp},
                                           MoveCase{"BedLeftBlocks", 436, 180, "Right", 436, 180, FacingRight},
                                           MoveCase{"BedLeftOpen", 433, 180, "D", 436, 180, FacingRight},
                                           MoveCase{"BedRightBlocks", 492, 180, "Left", 492, 180, FacingLeft},
                                           MoveCase{"BedBottomBlocks", 465, 198, "Up", 465, 198, FacingUp},
                                           MoveCase{"BedBottomOpen", 465, 199, "Up", 465, 196, FacingUp},
                                           // The clamp, each bound.
                                           MoveCase{"ClampLeft", 240, 300, "Left", 240, 300, FacingLeft},
                                           MoveCase{"ClampRight", 492, 300, "Right", 492, 300, FacingRight},
                                           MoveCase{"ClampBottom", 300, 335, "Down", 300, 336, FacingDown},
                                           MoveCase{"ClampTop", 300, 161, "Up", 300, 160, FacingUp},
                                           // Several controls at once: every one moves, the last sets facing.
                                           MoveCase{"RightAndLeft", 300, 300, "Right Left", 300, 300, FacingLeft},
                                           MoveCase{"UpAndDown", 300, 300, "Up Down", 300, 300, FacingDown},
                                           MoveCase{"RightAndUp", 300, 300, "Right Up", 303, 297, FacingUp},
                                           MoveCase{"LeftAndDown", 300, 300, "Left Down", 297, 303, FacingDown},
                                           MoveCase{"PadRight", 300, 300, "pad:right", 303, 300, FacingRight},
                                           // A diagonal move into furniture is undone on both axes.
                                           MoveCase{"DiagonalIntoDesk", 340, 293, "Right Up", 340, 293, FacingUp},
                                           // Where the clamp cut the move, the step back overshoots.
                                           MoveCase{"OvershootAtTheTv", 240, 209, "Left Down", 243, 209, FacingDown},
                                           MoveCase{"OvershootAtTheWardrobe", 342, 160, "Right Up", 342, 163,
                                                    FacingUp}),
                         [](const ::testing::TestParamInfo<MoveCase>& info) { return info.param.name; });

TEST(Room, DialogueLocksMovementAndFacing) {
    Harness h(script({"5 Right Down pad:up"}));
    // The starting facing is left because none of the held controls would set it, so a single turn
    // during the five frames shows up.
    standAt(300, 300, FacingLeft);
    game.inDialogue = 1;
    h.finish();
    // Every recorded frame is checked, not just the last, so a move that is later reversed is
    // caught as well.
    for (const FrameRecord& frame : h.frames) {
        EXPECT_EQ(frame.state.playerX, 300);
        EXPECT_EQ(frame.state.playerY, 300);
        EXPECT_EQ(frame.state.facing, FacingLeft);
    }
}

TEST(Room, WalksFromTheStartStopAtTheWallsAndTheDesk) {
    struct Case {
        const char* held;
        // Counted from 1: the first frame that ends at the stopping place.
        int framesToStop;
        std::int32_t x, y;
    };
    // The counts follow from the step of 3: right (492 - 375) / 3 = 39, left (375 - 240) / 3 = 45,
    // up (320 - 293) / 3 = 9. The next step up would reach y 290, inside the desk's area, which
    // ends at 291.
    const Case cases[] = {{"Right", 39, 492, 320}, {"Left", 45, 240, 320}, {"Up", 9, 375, 293}};
    for (const Case& c : cases) {
        // Sixty frames outlast the longest walk of 45, so the control is still held well after the
        // player has stopped.
        Harness h(script({std::string("60 ") + c.held}));
        standAt(375, 320);
        h.finish();
        // Zero means the place was never reached, which matches no expected count.
        int stoppedAt = 0;
        for (std::size_t i = 0; i < h.frames.size(); ++i) {
            if (h.frames[i].state.playerX == c.x && h.frames[i].state.playerY == c.y) {
                stoppedAt = static_cast<int>(i) + 1;
                break;
            }
        }
        EXPECT_EQ(stoppedAt, c.framesToStop) << c.held;
        // The last frame shows that he stays there while the control is held, and did not just
        // pass through.
        EXPECT_EQ(h.frames.back().state.playerX, c.x) << c.held;
        EXPECT_EQ(h.frames.back().state.playerY, c.y) << c.held;
    }
}

// Random walks never leave the room, never end a frame in furniture, and
// keep x on the grid of 3.
TEST(Room, EveryFrameEndsInsideTheRoomAndOutsideTheFurniture) {
    const char* moves[] = {"Right", "Left", "Up", "Down", "Right Up", "Left Down", "Right Down", "Left Up", "Up Down"};
    std::string text;
    // A fixed seed and the wrapping arithmetic of unsigned give the same walk on each run, so a
    // failure can be repeated.
    unsigned seed = 12345;
    for (int i = 0; i < 400; ++i) {
        seed = seed * 1103515245u + 12345u;
        // Each line holds one entry of moves for 1 to 25 frames. The 9 must match the number of
        // entries in moves, or the index could run past the array or miss its end.
        text += std::to_string(1 + (seed >> 16) % 25) + " " + moves[(seed >> 8) % 9] + "\n";
    }
    Harness h(text);
    standAt(375, 320);
    h.finish();
    // Both ends of a range belong to the area, as the table shows: x 411 is blocked and 414 is
    // open. These numbers are written out here, so a change to the room's blocked areas must be
    // repeated in this list.
    const Area furniture[] = {{{343, 411}, {226, 291}},
                              {{kNoLowerBound, 264}, {211, 291}},
                              {{343, 391}, {kNoLowerBound, 179}},
                              {{439, 491}, {kNoLowerBound, 195}}};
    for (const FrameRecord& frame : h.frames) {
        const GameState& s = frame.state;
        ASSERT_TRUE(kRoomBounds.contains(s.playerX, s.playerY)) << s.playerX << "," << s.playerY;
        for (const Area& area : furniture)
            ASSERT_FALSE(area.contains(s.playerX, s.playerY)) << s.playerX << "," << s.playerY;
        // The start at 375 and the bounds 240 and 492 are all multiples of 3, so neither steps,
        // clamps nor reversals leave the grid. There is no such check for y, as 320, 160 and 336
        // leave different remainders.
        ASSERT_EQ(s.playerX % 3, 0);
    }
}

}  // namespace
