// Examination zones, their Enter tests and the counts.
#include <gtest/gtest.h>

#include "harness.h"

namespace {

struct ZoneCase {
    std::int32_t GameState::*count;
    std::int32_t x, y, facing;
    bool examines;
};

// Each zone at the edges of its ranges and with the wrong facing. The Enter
// press is held for two frames so both Enter tests (first frame, second
// frame) get their chance.
TEST(Examine, ZonesAtTheirBounds) {
    const auto desk = &GameState::deskCount;
    const auto tv = &GameState::tvCount;
    const auto wardrobe = &GameState::wardrobeCount;
    const auto bed = &GameState::bedCount;
    const auto door = &GameState::doorCount;
    const ZoneCase cases[] = {
        // Desk, facing right: x 340-342, y 225-292.
        {desk, 342, 225, FacingRight, true},
        {desk, 342, 292, FacingRight, true},
        {desk, 342, 224, FacingRight, false},
        {desk, 342, 293, FacingRight, false},
        {desk, 339, 250, FacingRight, false},
        {desk, 342, 250, FacingUp, false},
        // Desk, facing left: x 414-416, y 224-295.
        {desk, 414, 224, FacingLeft, true},
        {desk, 414, 295, FacingLeft, true},
        {desk, 414, 223, FacingLeft, false},
        {desk, 417, 250, FacingLeft, false},
        // Desk, facing up: x 340-416, y 290-295; facing down: y 220-246.
        {desk, 340, 295, FacingUp, true},
        {desk, 416, 295, FacingUp, true},
        {desk, 339, 295, FacingUp, false},
        {desk, 375, 296, FacingUp, false},
        {desk, 375, 220, FacingDown, true},
        {desk, 375, 219, FacingDown, false},
        {desk, 417, 220, FacingDown, false},
        // Tv: left x 266-268 y 211-291; up x <= 292 y 211-294; down x <= 264 y 208-210.
        {tv, 267, 211, FacingLeft, true},
        {tv, 267, 291, FacingLeft, true},
        {tv, 267, 210, FacingLeft, false},
        {tv, 270, 250, FacingLeft, false},
        {tv, 240, 294, FacingUp, true},
        {tv, 291, 294, FacingUp, true},
        {tv, 294, 294, FacingUp, false},
        {tv, 291, 295, FacingUp, false},
        {tv, 264, 208, FacingDown, true},
        {tv, 264, 207, FacingDown, false},
        {tv, 267, 209, FacingDown, false},
        // Wardrobe: right x 341-344 y <= 179; left x 391-394; up x 343-391 y <= 182.
        {wardrobe, 342, 160, FacingRight, true},
        {wardrobe, 342, 179, FacingRight, true},
        {wardrobe, 342, 180, FacingRight, false},
        {wardrobe, 339, 170, FacingRight, false},
        {wardrobe, 393, 179, FacingLeft, true},
        {wardrobe, 396, 179, FacingLeft, false},
        {wardrobe, 345, 182, FacingUp, true},
        {wardrobe, 390, 182, FacingUp, true},
        {wardrobe, 345, 183, FacingUp, false},
        {wardrobe, 393, 182, FacingUp, false},
        // Bed: right x 436-439 y <= 195; left x 491-494; up x 439-491 y <= 199.
        {bed, 438, 195, FacingRight, true},
        {bed, 438, 196, FacingRight, false},
        {bed, 492, 195, FacingLeft, true},
        {bed, 492, 196, FacingLeft, false},
        {bed, 441, 199, FacingUp, true},
        {bed, 489, 199, FacingUp, true},
        {bed, 441, 200, FacingUp, false},
        {bed, 438, 199, FacingUp, false},
        // Door: up x 260-285 y <= 165.
        {door, 261, 160, FacingUp, true},
        {door, 285, 165, FacingUp, true},
        {door, 258, 160, FacingUp, false},
        {door, 288, 160, FacingUp, false},
        {door, 270, 166, FacingUp, false},
        {door, 270, 160, FacingLeft, false},
    };
    for (const ZoneCase& c : cases) {
        Harness h(script({"2 Return"}));
        standAt(c.x, c.y, c.facing);
        h.finish();
        EXPECT_EQ(game.*c.count, c.examines ? 1 : 0) << c.x << "," << c.y << " facing " << c.facing;
        EXPECT_EQ(game.inDialogue, c.examines ? 1 : 0) << c.x << "," << c.y << " facing " << c.facing;
        EXPECT_EQ(game.examineTotal, c.examines ? 1 : 0) << c.x << "," << c.y << " facing " << c.facing;
    }
}

// The Tv and the Wardrobe answer the first frame of a press, the Desk, the
// Bed and the Door its second: a one-frame press only reaches the first two.
TEST(Examine, EnterTestPerSpot) {
    struct Case {
        std::int32_t GameState::*count;
        std::int32_t x, y, facing;
        int examinedOnFrame;
    };
    const Case cases[] = {
        {&GameState::deskCount, 375, 293, FacingUp, 2},     {&GameState::tvCount, 267, 250, FacingLeft, 1},
        {&GameState::wardrobeCount, 366, 182, FacingUp, 1}, {&GameState::bedCount, 465, 197, FacingUp, 2},
        {&GameState::doorCount, 273, 160, FacingUp, 2},
    };
    for (const Case& c : cases) {
        Harness oneFrame(script({"1 Return", "1"}));
        standAt(c.x, c.y, c.facing);
        oneFrame.finish();
        EXPECT_EQ(game.*c.count, c.examinedOnFrame == 1 ? 1 : 0);

        Harness held(script({"10 Return"}));
        standAt(c.x, c.y, c.facing);
        held.finish();
        for (std::size_t i = 0; i < held.frames.size(); ++i) {
            EXPECT_EQ(held.frames[i].state.*c.count, static_cast<int>(i) + 1 >= c.examinedOnFrame ? 1 : 0)
                << "frame " << i + 1;
        }
    }
}

TEST(Examine, OpenAndCloseCountTwiceAndTheTotalSurvivesARestart) {
    Harness h(script({"2 Return", "1", "2 Return", "1", "1 X", "1 Down", "1 Return", "1"}));
    standAt(375, 293, FacingUp);
    game.examineTotal = 5;
    h.steps(2);
    EXPECT_EQ(game.inDialogue, 1);
    h.steps(3);
    EXPECT_EQ(game.inDialogue, 0);
    EXPECT_EQ(game.deskCount, 2);
    EXPECT_EQ(game.examineTotal, 7);
    h.finish();  // pause, restart
    EXPECT_EQ(game.deskCount, 0);
    EXPECT_EQ(game.examineTotal, 7);
    EXPECT_EQ(game.inDialogue, 1);
}

TEST(Examine, DoorCountsEarlyUntilEverySpotHasBeenSeen) {
    struct Case {
        int desk, tv, bed, wardrobe, door;
        std::int32_t doorCount, doorLateCount;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0, 1, 0},  // the first look always counts early
        {1, 1, 1, 1, 0, 1, 0},  // doorCount is part of "every spot"
        {1, 1, 1, 0, 1, 2, 0},
        {1, 1, 1, 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        Harness h(script({"2 Return"}));
        standAt(273, 160, FacingUp);
        game.deskCount = c.desk;
        game.tvCount = c.tv;
        game.bedCount = c.bed;
        game.wardrobeCount = c.wardrobe;
        game.doorCount = c.door;
        h.finish();
        EXPECT_EQ(game.doorCount, c.doorCount);
        EXPECT_EQ(game.doorLateCount, c.doorLateCount);
    }
}

TEST(Examine, HoldingEnterWhileWalkingInExaminesNothing) {
    Harness h(script({"12 Up Return"}));
    standAt(375, 320, FacingUp);
    h.finish();
    EXPECT_EQ(game.playerY, 293);
    EXPECT_EQ(game.deskCount, 0);
    EXPECT_EQ(game.inDialogue, 0);
}

// The desk's step back runs before its zone check: a press of Right into
// the desk is undone first, and the second frame of Enter then examines it.
TEST(Examine, StepBackComesBeforeTheZoneCheck) {
    Harness h(script({"2 Right Return"}));
    standAt(340, 250, FacingUp);
    h.finish();
    EXPECT_EQ(game.playerX, 340);
    EXPECT_EQ(game.facing, FacingRight);
    EXPECT_EQ(game.deskCount, 1);
}

TEST(Examine, MonologueNeedsANewPressAtTheStart) {
    // The press that chose Play is still held in the room: no dismissal.
    Harness held(script({"5 Return"}));
    held.finish();
    EXPECT_EQ(game.screen, Room);
    EXPECT_EQ(game.inDialogue, 1);

    Harness fresh(script({"1 Return", "1", "1 Return"}));
    fresh.finish();
    EXPECT_EQ(game.inDialogue, 0);
    EXPECT_EQ(game.examineTotal, 0);
    // Z confirms menus but dismisses nothing.
    Harness z(script({"1 Return", "1", "1 Z"}));
    z.finish();
    EXPECT_EQ(game.inDialogue, 1);
}

}  // namespace
