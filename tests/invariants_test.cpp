// The invariant checker itself: it must notice each kind of broken state.
#include <gtest/gtest.h>

#include "support/invariants.h"

namespace {

// Zeroing the whole state first matters because resetPlay keeps examineTotal: a total of 1 or -1
// left by one case would otherwise leak into the next.
void inRoom() {
    game = GameState{};
    resetPlay();
    // A play starts with its monologue open, so it is dismissed here.
    game.inDialogue = 0;
}

TEST(Invariants, HoldForAFreshPlay) {
    inRoom();
    InvariantChecker checker;
    EXPECT_EQ(checker.afterFrame(), "");
}

TEST(Invariants, NoticeEachBrokenRule) {
    struct Case {
        const char* name;
        // Captureless lambdas convert to this plain function pointer; they change the global game.
        void (*breakIt)();
        const char* expected;
    };
    const Case cases[] = {
        {"outside the room", [] { game.playerX = 237; }, "outside the room"},
        {"in the desk",
         [] {
             game.playerX = 345;
             game.playerY = 250;
         },
         "inside furniture"},
        {"in the bed",
         [] {
             game.playerX = 465;
             game.playerY = 190;
         },
         "inside furniture"},
        {"off the grid", [] { game.playerX = 301; }, "grid of 3"},
        {"screen 6", [] { game.screen = 6; }, "nine"},
        {"walk frame", [] { game.walkFrame = 32; }, "walkFrame"},
        {"title cursor", [] { game.titleCursor = 3; }, "titleCursor"},
        {"pause cursor", [] { game.pauseCursor = -1; }, "pauseCursor"},
        {"prompt cursor", [] { game.quitChoice = 2; }, "quitChoice"},
        {"page", [] { game.clear2Page = 6; }, "clear2Page"},
        {"count without total", [] { game.tvCount = 1; }, "examineTotal grew by 0"},
        {"total without count", [] { game.examineTotal = 1; }, "examineTotal grew by 1"},
        {"total going down", [] { game.examineTotal = -1; }, "went down"},
    };
    for (const Case& c : cases) {
        inRoom();
        // Made while the state is still whole, so the break comes between construction and the
        // single afterFrame call.
        InvariantChecker checker;
        c.breakIt();
        // An unnoticed break returns an empty string, where find gives npos, so the case fails.
        EXPECT_NE(checker.afterFrame().find(c.expected), std::string::npos) << c.name;
    }
}

TEST(Invariants, AcceptAnExaminationAndARestart) {
    inRoom();
    InvariantChecker checker;
    // Count and total rise by 1 together; either alone is reported, as the cases above show.
    game.deskCount = 1;
    game.examineTotal = 1;
    EXPECT_EQ(checker.afterFrame(), "");
    // The same checker now sees deskCount fall from 1 to 0 while examineTotal stays 1, which must
    // pass.
    resetPlay();  // counts back to 0, total kept
    EXPECT_EQ(checker.afterFrame(), "");
}

}  // namespace
