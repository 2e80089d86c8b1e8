// The room's drawing: backdrop, sprite pose by facing and walk cycle, and
// the cycle's steps per drawing.
#include <gtest/gtest.h>

#include "harness.h"

namespace {

class RoomDrawing : public ::testing::Test {
protected:
    void SetUp() override { useStandInImages(); }

    // The sprite calls of a frame (everything but the backdrop).
    static std::vector<std::string> sprites(const FrameRecord& frame) {
        std::vector<std::string> found;
        for (const std::string& call : frame.calls) {
            const bool image = call.rfind("[\"DrawGraph\"", 0) == 0 || call.rfind("[\"DrawTurnGraph\"", 0) == 0;
            if (image && call.find("MAP.png") == std::string::npos) found.push_back(call);
        }
        return found;
    }
};

TEST_F(RoomDrawing, FirstFrameOfPlayDrawsTheBackdropThenTheStillPoseFacingUp) {
    Harness h(script({"1 Return"}));
    h.step();
    const std::vector<std::string> draws = callsNamed(h.lastCalls(), "DrawGraph");
    ASSERT_GE(draws.size(), 2u);
    EXPECT_EQ(draws[0], R"(["DrawGraph",0,0,"img/MAP.png",0])");
    EXPECT_EQ(draws[1], R"(["DrawGraph",375,320,"img/shuzinkou9.png",1])");
}

// Holding the facing's control steps the cycle once per drawing: still pose
// for 0-7 and 16-23, pose 2 for 8-15, pose 3 for 24-31, then over again.
TEST_F(RoomDrawing, WalkCyclePosesPerFacing) {
    struct Case {
        std::int32_t facing;
        const char* held;
        const char* call;
        const char* poses[3];
    };
    const Case cases[] = {
        {FacingRight, "Right", "DrawGraph", {"shuzinkou5", "shuzinkou8", "shuzinkou6"}},
        {FacingLeft, "Left", "DrawTurnGraph", {"shuzinkou5", "shuzinkou8", "shuzinkou6"}},
        {FacingUp, "Up", "DrawGraph", {"shuzinkou9", "shuzinkou12", "shuzinkou10"}},
        {FacingDown, "Down", "DrawGraph", {"shuzinkou1", "shuzinkou4", "shuzinkou2"}},
    };
    const int poseOf[4] = {0, 1, 0, 2};
    for (const Case& c : cases) {
        // Against the wall it faces, so the position does not change.
        Harness h(script({std::string("40 ") + c.held}));
        const std::int32_t x = c.facing == FacingRight ? 492 : c.facing == FacingLeft ? 240 : 300;
        const std::int32_t y = c.facing == FacingUp ? 160 : c.facing == FacingDown ? 336 : 300;
        standAt(x, y, c.facing);
        h.finish();
        for (std::size_t i = 0; i < h.frames.size(); ++i) {
            const int walkFrame = static_cast<int>((i + 1) % 32);
            EXPECT_EQ(h.frames[i].state.walkFrame, walkFrame) << c.held;
            const std::string expected = std::string("[\"") + c.call + "\"," + std::to_string(x) + "," +
                                         std::to_string(y) + ",\"img/" + c.poses[poseOf[walkFrame / 8]] + ".png\",1]";
            const std::vector<std::string> drawn = sprites(h.frames[i]);
            ASSERT_EQ(drawn.size(), 1u);
            EXPECT_EQ(drawn[0], expected) << c.held << " frame " << i + 1;
        }
    }
}

TEST_F(RoomDrawing, ReleasingOrHoldingAnotherControlResetsTheCycle) {
    Harness h(script({"5 Right", "1", "3 Right", "1 Down Right"}));
    standAt(492, 300, FacingRight);
    h.finish();
    EXPECT_EQ(h.frames[4].state.walkFrame, 5);
    EXPECT_EQ(h.frames[5].state.walkFrame, 0);
    EXPECT_EQ(h.frames[8].state.walkFrame, 3);
    // Down moved the player and set facing down; Down is held, so it steps
    // from 3: the counter is shared between facings.
    EXPECT_EQ(h.frames[9].state.facing, FacingDown);
    EXPECT_EQ(h.frames[9].state.walkFrame, 4);
}

// While a message is open the room is drawn twice a frame: facing left or
// down the cycle runs at double speed, facing right or up it stays still.
TEST_F(RoomDrawing, WalkCycleWhileAMessageIsShown) {
    struct Case {
        std::int32_t x, y, facing;
        const char* held;
        std::int32_t afterThreeFrames;
    };
    const Case cases[] = {
        {267, 250, FacingLeft, "Left", 6},    // the Tv's message, facing left
        {375, 220, FacingDown, "Down", 6},    // the Desk's, facing down
        {342, 250, FacingRight, "Right", 0},  // the Desk's, facing right
        {375, 293, FacingUp, "Up", 0},        // the Desk's, facing up
        {267, 250, FacingLeft, "Down", 0},    // only the facing's control counts
    };
    for (const Case& c : cases) {
        Harness h(script({std::string("3 ") + c.held}));
        standAt(c.x, c.y, c.facing, 1);
        h.finish();
        EXPECT_EQ(game.walkFrame, c.afterThreeFrames) << c.held << " facing " << c.facing;
        EXPECT_EQ(callsNamed(h.lastCalls(), "DrawString").empty(), false);
        EXPECT_EQ(sprites(h.frames.back()).size(), 2u);  // the room and the room under the message
    }
}

TEST_F(RoomDrawing, PauseDrawsTheRoomAndStepsTheCycleBehindTheMenu) {
    Harness h(script({"4 Up"}));
    standAt(375, 293, FacingUp);
    game.screen = Pause;
    h.finish();
    EXPECT_EQ(game.walkFrame, 4);
    EXPECT_EQ(game.playerY, 293);  // no movement on the pause screen
    EXPECT_EQ(h.lastCalls()[1], R"(["DrawGraph",0,0,"img/MAP.png",0])");
}

TEST_F(RoomDrawing, BackdropFollowsTheMapFields) {
    Harness h(script({"1"}));
    standAt(300, 300, FacingUp);
    game.mapX = 7;
    game.mapY = 650;
    h.step();
    EXPECT_EQ(h.lastCalls()[1], R"(["DrawGraph",7,50,"img/MAP.png",0])");
}

}  // namespace
