// The screen state machine: menus, transitions, music and page turns.
#include <gtest/gtest.h>

#include <cstring>

#include "harness.h"

namespace {

// The tests feed scripted key and pad input to the game frame by frame, then compare the recorded
// states and calls with what is expected. These strings are the exact recorded form of the music
// calls, arguments included. They are compared as whole ordered lists, so a missing, extra or
// swapped call fails, and an empty list means the current music is left alone.
const std::string kPlayTitle = R"(["PlayMusic","mp3/title.mp3",3])";
const std::string kPlayRoom = R"(["PlayMusic","mp3/play.mp3",3])";
const std::string kStop = R"(["StopMusic"])";

TEST(TitleMenu, CursorStepsWrapAndRepeat) {
    struct Case {
        const char* name;
        // One element per script line: a frame count and the controls held. A bare count holds
        // nothing, which lets the next press count as new.
        std::vector<std::string_view> script;
        std::int32_t cursor;
    };
    // The cursor runs over entries 0 to 2. Holding up for 41 frames moves it three times, 0 to 2
    // to 1 to 0, while 39 frames miss the move at 40 and leave it on 1.
    const Case cases[] = {
        {"up wraps from the first entry to the last", {"1 Up"}, 2},
        {"down moves one entry", {"1 Down"}, 1},
        {"down wraps from the last entry", {"1 Down", "1", "1 Down", "1", "1 Down"}, 0},
        {"up and down on one tick cancel out", {"1 Up Down"}, 0},
        {"holding up repeats at 1, 20 and 40", {"41 Up"}, 0},
        {"holding up 39 frames moves twice", {"39 Up"}, 1},
        {"pad up and W move it too", {"1 pad:up", "1", "1 W"}, 1},
    };
    for (const Case& c : cases) {
        std::string text;
        for (std::string_view line : c.script) text += std::string(line) + "\n";
        // Each expected cursor counts from entry 0, so every case runs in a Harness of its own and
        // does not continue from the last one.
        Harness h(text);
        h.finish();
        EXPECT_EQ(h.frames.back().state.titleCursor, c.cursor) << c.name;
        // Moving the cursor alone must not leave the title screen.
        EXPECT_EQ(h.frames.back().state.screen, Title) << c.name;
    }
}

TEST(TitleMenu, HeldUpMovesAtFrames1_20_40) {
    Harness h(script({"45 Up"}));
    h.finish();
    std::vector<int> movedAt;
    // The menu starts on entry 0, so a move in the very first frame is noticed too.
    std::int32_t previous = 0;
    for (std::size_t i = 0; i < h.frames.size(); ++i) {
        // A move shows as a change from the frame before. The end value could not tell when the
        // moves came, only how many there were modulo 3.
        if (h.frames[i].state.titleCursor != previous) movedAt.push_back(static_cast<int>(i) + 1);
        previous = h.frames[i].state.titleCursor;
    }
    EXPECT_EQ(movedAt, (std::vector<int>{1, 20, 40}));
}

TEST(TitleMenu, ConfirmActsOnTheEntryTheSameFramesMoveSelected) {
    // The cursor has to move before the confirmation is read: in the other order entry 0 would be
    // confirmed and play would start.
    Harness h(script({"1 Down Return"}));
    h.step();
    EXPECT_EQ(game.screen, HowToPlay);
}

// One row per transition: where it starts, what is pressed, where it ends,
// and the music calls made on the way.
struct Transition {
    const char* name;
    // Plain integers, not an enum, so that a row can also start on a number without a named
    // screen, such as 6.
    std::int32_t from;
    std::int32_t pauseCursor;  // for rows starting on Pause
    const char* press;
    std::int32_t to;
    std::vector<std::string> music;
    // Quitting raises this flag and does not change the screen by itself: PauseQuit stays on Pause
    // with the flag at 1.
    std::int32_t quitRequested;
};

void PrintTo(const Transition& t, std::ostream* os) { *os << t.name; }

class TransitionTable : public ::testing::TestWithParam<Transition> {};

TEST_P(TransitionTable, Row) {
    const Transition& t = GetParam();
    Harness h(script({std::string("1 ") + t.press}));
    if (t.from == Room || t.from == Pause) {
        resetPlay();
        // resetPlay leaves the dialogue open, so it is closed here to start these rows in free
        // play.
        game.inDialogue = 0;
        game.playerX = 300;  // away from the start, where nothing is examined
    }
    // This must follow resetPlay, which sets the screen to Room; otherwise the Pause rows would
    // start in the room.
    game.screen = t.from;
    game.pauseCursor = t.pauseCursor;
    h.step();
    // With confirm and X in one frame both take effect, and X decides the screen: "Z X" on entry 2
    // makes the title's music calls but ends in Room.
    EXPECT_EQ(game.screen, t.to);
    EXPECT_EQ(musicCalls(h), t.music);
    EXPECT_EQ(game.quitRequested, t.quitRequested);
}

INSTANTIATE_TEST_SUITE_P(
    ScreenFlow, TransitionTable,
    ::testing::Values(Transition{"TitlePlay", Title, 0, "Return", Room, {kPlayRoom}, 0},
                      Transition{"HowToPlayReturn", HowToPlay, 0, "Return", Title, {}, 0},
                      Transition{"HowToPlayZ", HowToPlay, 0, "Z", Title, {}, 0},
                      Transition{"HowToPlayX", HowToPlay, 0, "X", Title, {}, 0},
                      Transition{"HowToPlayPadA", HowToPlay, 0, "pad:a", Title, {}, 0},
                      Transition{"HowToPlayPadB", HowToPlay, 0, "pad:b", Title, {}, 0},
                      Transition{"Title2Confirm", Title2, 0, "Return", Title2, {}, 1},
                      Transition{"Title3Confirm", Title3, 0, "Z", Title3, {}, 1},
                      Transition{"Title2IgnoresX", Title2, 0, "X", Title2, {}, 0},
                      Transition{"Title3IgnoresX", Title3, 0, "X", Title3, {}, 0},
                      Transition{"RoomMenu", Room, 0, "X", Pause, {}, 0},
                      Transition{"PauseResume", Pause, 0, "Return", Room, {}, 0},
                      Transition{"PauseRestart", Pause, 1, "Return", Room, {kStop, kPlayRoom}, 0},
                      Transition{"PauseToTitle", Pause, 2, "Return", Title, {kStop, kPlayTitle}, 0},
                      Transition{"PauseToTitleWithMenuStaysInRoom", Pause, 2, "Z X", Room, {kStop, kPlayTitle}, 0},
                      Transition{"PauseQuit", Pause, 3, "Return", Pause, {}, 1},
                      Transition{"PauseQuitWithMenu", Pause, 3, "Return X", Room, {}, 1},
                      Transition{"PauseMenuCloses", Pause, 2, "X", Room, {}, 0},
                      Transition{"Screen6DoesNothing", 6, 0, "Return", 6, {}, 0}),
    [](const ::testing::TestParamInfo<Transition>& info) { return info.param.name; });

TEST(TitleMenu, HowToPlayAndQuitEntries) {
    // Two separate presses take the cursor from 0 to 2, the quit entry. The three idle frames at
    // the end would bring the total to 7 if the loop ran on.
    Harness h(script({"1 Down", "1", "1 Down", "1 Return", "3"}));
    h.finish();
    EXPECT_EQ(h.frames.back().state.quitRequested, 1);
    EXPECT_EQ(h.frames.size(), 4u);  // the frame that chose quit is drawn, then the loop ends
    EXPECT_EQ(h.end, LoopEnd::Quit);
    EXPECT_EQ(h.frames.back().state.screen, Title);
}

TEST(Pause, MenuOpensAndClosesOnlyOnTheFirstFrameOfX) {
    // Frame 0 starts play, 1 to 5 hold X, and 7 and 9 are fresh presses, each after an idle frame
    // that releases the key.
    Harness h(script({"1 Return", "5 X", "1", "1 X", "1", "1 X"}));
    h.finish();
    EXPECT_EQ(h.frames[1].state.screen, Pause);
    EXPECT_EQ(h.frames[5].state.screen, Pause);  // held X does not close it
    EXPECT_EQ(h.frames[7].state.screen, Room);   // a new press does
    EXPECT_EQ(h.frames[9].state.screen, Pause);
}

TEST(Pause, RestartResetsThePlayButKeepsTotalsAndTheCursors) {
    Harness h(script({"1 Return", "1 X", "1 Down", "1 Return", "1 X"}));
    // These three frames start play, open the menu and move to entry 1. The values set next are
    // therefore in place just before the fourth frame confirms the restart.
    h.steps(3);
    game.examineTotal = 7;
    game.quitChoice = 1;
    game.deskCount = 3;
    game.playerX = 300;
    h.finish();
    // Read from the record because the script goes on for one more frame, which opens the menu
    // again.
    const GameState& restarted = h.frames[3].state;
    EXPECT_EQ(restarted.screen, Room);
    EXPECT_EQ(restarted.playerX, 375);
    EXPECT_EQ(restarted.inDialogue, 1);
    EXPECT_EQ(restarted.deskCount, 0);
    EXPECT_EQ(restarted.examineTotal, 7);
    EXPECT_EQ(restarted.quitChoice, 1);
    EXPECT_EQ(h.frames[4].state.pauseCursor, 1);  // reopens on "リスタート"
    // The first play call comes from the title's start, the stop and the second play from the
    // restart.
    EXPECT_EQ(musicCalls(h), (std::vector<std::string>{kPlayRoom, kStop, kPlayRoom}));
}

TEST(ResetPlay, SetsExactlyItsFieldsAndIsIdempotent) {
    game = GameState{};
    for (std::int32_t GameState::*f : {&GameState::examineTotal, &GameState::quitChoice, &GameState::titleCursor,
                                       &GameState::pauseCursor, &GameState::quitRequested, &GameState::holdEnter}) {
        // A nonzero mark in each field that resetPlay must leave alone; the loop at the end looks
        // for it again.
        game.*f = 2;
    }
    game.clear2Page = 5;
    game.doorLateCount = 3;
    resetPlay();
    const GameState once = game;
    resetPlay();
    // Comparing the whole struct also covers fields that are not named in this test.
    EXPECT_EQ(std::memcmp(&once, &game, sizeof game), 0);
    EXPECT_EQ(game.screen, Room);
    EXPECT_EQ(game.playerX, 375);
    EXPECT_EQ(game.playerY, 320);
    EXPECT_EQ(game.facing, FacingUp);
    EXPECT_EQ(game.inDialogue, 1);
    // Only the difference is fixed, so both values may change as long as they stay equal.
    EXPECT_EQ(game.mapY - game.mapHeight, 0);
    EXPECT_EQ(game.clear2Page, 0);
    EXPECT_EQ(game.doorLateCount, 0);
    for (std::int32_t GameState::*f : {&GameState::examineTotal, &GameState::quitChoice, &GameState::titleCursor,
                                       &GameState::pauseCursor, &GameState::quitRequested, &GameState::holdEnter}) {
        EXPECT_EQ(game.*f, 2);
    }
}

struct EndingCase {
    std::int32_t screen;
    // A pointer to member lets one loop read a different page counter for each ending.
    std::int32_t GameState::*page;
    int confirmations;
    std::int32_t next;
};

TEST(Endings, EachConfirmationTurnsOnePageAndTheLastLeads) {
    const EndingCase cases[] = {
        {Clear1, &GameState::clear1Page, 4, Title},
        {Clear2, &GameState::clear2Page, 5, Title2},
        {Clear3, &GameState::clear3Page, 4, Title3},
    };
    for (const EndingCase& c : cases) {
        // Each press held 3 frames: holding does not turn more pages.
        std::string text;
        // Presses alternate between a long Return and a short Z, each followed by a released frame
        // so that the next one counts as new. Four confirmations make 4 + 2 + 4 + 2 = 12 frames.
        for (int i = 0; i < c.confirmations; ++i) text += i % 2 == 0 ? "3 Return\n1\n" : "1 Z\n1\n";
        Harness h(text);
        resetPlay();
        // Set after resetPlay, which would otherwise put the screen back to Room.
        game.screen = c.screen;
        h.finish();
        int turns = 0;
        for (std::size_t i = 1; i < h.frames.size(); ++i) {
            if (h.frames[i].state.*c.page != h.frames[i - 1].state.*c.page) ++turns;
        }
        // The loop compares neighbouring frames and cannot see a turn in frame 0, which has none
        // before it. The first press lands there, so a page of 1 in that frame adds the missing
        // turn.
        EXPECT_EQ(turns + (h.frames[0].state.*c.page == 1 ? 1 : 0), c.confirmations) << c.screen;
        // The counter keeps its final value after the ending has been left.
        EXPECT_EQ(h.frames.back().state.*c.page, c.confirmations) << c.screen;
        EXPECT_EQ(h.frames.back().state.screen, c.next) << c.screen;
        // One stop and one start for the whole run: the page turns before the last add no music
        // calls, and Title2 and Title3 get the title music as well.
        EXPECT_EQ(musicCalls(h), (std::vector<std::string>{kStop, kPlayTitle})) << c.screen;
    }
}

}  // namespace
