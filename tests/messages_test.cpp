// The room's messages, the prompts under them, the cursor moves made while
// drawing and the answers that start the endings.
#include <gtest/gtest.h>

#include "harness.h"

namespace {

// Colours are text because drawString here builds the same kind of string that the harness
// records, and the tests compare the two. White marks the message and the selected item, gray the
// item that is not selected.
const char* const kWhite = "#ffffff";
const char* const kGray = "#808080";

struct Spot {
    std::int32_t x, y, facing;
};
const Spot kDesk = {375, 293, FacingUp};
const Spot kTv = {267, 250, FacingLeft};
const Spot kWardrobe = {366, 182, FacingUp};
const Spot kBed = {465, 197, FacingUp};
const Spot kDoor = {273, 160, FacingUp};

// `total` is set on its own and need not be the sum of the others: kAllButDoor adds up to its 8,
// but kAllSeen adds up to 10 and has 19.
struct Counts {
    int desk, tv, bed, wardrobe, door, doorLate, total;
};
const Counts kNoneSeen = {0, 0, 0, 0, 0, 0, 0};
const Counts kBedOnly = {0, 0, 1, 0, 0, 0, 1};
const Counts kAllButDoor = {2, 2, 2, 2, 0, 0, 8};
// One short of the total of 20, and two short of the four desk visits, that the study prompt
// needs, so at the desk these counts would still give the late line.
const Counts kAllSeen = {2, 2, 2, 2, 1, 1, 19};

// A play with `spot`'s message open and the counts given.
void openAt(const Spot& spot, const Counts& counts) {
    standAt(spot.x, spot.y, spot.facing, 1);
    game.deskCount = counts.desk;
    game.tvCount = counts.tv;
    game.bedCount = counts.bed;
    game.wardrobeCount = counts.wardrobe;
    game.doorCount = counts.door;
    game.doorLateCount = counts.doorLate;
    game.examineTotal = counts.total;
}

// Keeps the order of drawing, which the tests rely on: with a prompt open, [0] is the message, [1]
// its first item and [2] its second.
std::vector<std::string> texts(const FrameRecord& frame) { return callsNamed(frame.calls, "DrawString"); }

// `drawn` is the whole list of texts for the frame, in order. The vectors are compared whole, so a
// prompt that appears where none is expected fails as surely as a wrong line.
struct LineCase {
    const char* name;
    Spot spot;
    Counts counts;
    std::vector<std::string> drawn;
};

// googletest finds this by argument-dependent lookup, so it has to stay in LineCase's namespace;
// without it a failing case would be printed as raw bytes.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class MessageLines : public ::testing::TestWithParam<LineCase> {};

// A script entry is a number of frames and then the keys held, so "1" is one frame with nothing
// pressed: the text depends on the place and the counts alone.
TEST_P(MessageLines, DrawsTheLineAndPromptTheCountsChoose) {
    const LineCase& c = GetParam();
    Harness h(script({"1"}));
    openAt(c.spot, c.counts);
    h.step();
    EXPECT_EQ(texts(h.frames[0]), c.drawn);
}

const std::string kDeskEarly = drawString(100, 480, "教材が並んでいる、今は勉強したくないや。", kWhite);
const std::string kDeskLate = drawString(100, 480, "いつまでこんな生活を続けるんだろう", kWhite);
// The prompt with its cursor on the first item: the selected item stands at x 600, the other 20
// pixels further right and 30 lower.
const std::vector<std::string> kStudyPrompt = {drawString(100, 480, "...やっぱり、勉強しないとな", kWhite),
                                               drawString(600, 480, "する", kWhite),
                                               drawString(620, 510, "したくない", kGray)};

// The desk rows walk the edges of the study prompt. Desk 4 with total 20 shows it; desk 3 with 20,
// or desk 9 with 19, gives the late line. High counts do not make up for a door count: total 40
// without the late door still gives the late line, and without the early door even the early one.
// The lambda's names must be unique and free of spaces, as googletest builds test names from them.
INSTANTIATE_TEST_SUITE_P(
    Story, MessageLines,
    ::testing::Values(
        LineCase{"DeskEarly", kDesk, kNoneSeen, {kDeskEarly}},
        LineCase{"DeskAllSeen", kDesk, {3, 2, 2, 2, 1, 1, 20}, {kDeskLate}},
        LineCase{"DeskReadyAtDesk4Total20", kDesk, {4, 2, 2, 2, 1, 1, 20}, kStudyPrompt},
        LineCase{"DeskTotal19", kDesk, {9, 2, 2, 2, 1, 1, 19}, {kDeskLate}},
        LineCase{"DeskNoLateDoor", kDesk, {9, 2, 2, 2, 3, 0, 40}, {kDeskLate}},
        LineCase{"DeskLateDoorButNoEarlyDoor", kDesk, {9, 2, 2, 2, 0, 1, 40}, {kDeskEarly}},
        LineCase{"TvEarly", kTv, kAllButDoor, {drawString(100, 480, "あまり面白い番組はやってないな。", kWhite)}},
        LineCase{"TvAllSeen", kTv, kAllSeen, {drawString(100, 480, "何も面白くない。", kWhite)}},
        LineCase{"WardrobeEarly", kWardrobe, kNoneSeen, {drawString(100, 480, "最近は制服しか着てない。", kWhite)}},
        LineCase{"WardrobeAllSeen", kWardrobe, kAllSeen, {drawString(100, 480, "どの制服もぼろいな。", kWhite)}},
        LineCase{"BedEarlyHasThePrompt",
                 kBed,
                 kBedOnly,
                 {drawString(100, 480, "今日はもう寝ようか。", kWhite), drawString(500, 480, "はい", kWhite),
                  drawString(520, 510, "いいえ", kGray)}},
        LineCase{"BedAllSeen",
                 kBed,
                 kAllSeen,
                 {drawString(100, 480, "今日はもう寝よう。", kWhite), drawString(500, 480, "はい", kWhite),
                  drawString(520, 510, "いいえ", kGray)}},
        LineCase{
            "DoorEarlyHasNoPrompt", kDoor, kAllButDoor, {drawString(100, 480, "外に出たいってわけでもない。", kWhite)}},
        LineCase{"DoorAllSeen",
                 kDoor,
                 kAllSeen,
                 {drawString(50, 480, "もう限界なんだ、僕には無理なんだ\n受験生活なんてやめてしまいたい", kWhite),
                  drawString(550, 480, "やめる", kWhite), drawString(570, 510, "やめない", kGray)}}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return info.param.name; });

TEST(Messages, SecondItemSelectedSwapsPositionsAndColours) {
    Harness h(script({"1"}));
    openAt(kDoor, kAllSeen);
    game.quitChoice = 1;
    h.step();
    const std::vector<std::string> drawn = texts(h.frames[0]);
    ASSERT_EQ(drawn.size(), 3u);
    // The x position follows the selection and the y position follows the item: the selected one
    // is at 550 and the other at 570, while the rows stay at 480 and 510.
    EXPECT_EQ(drawn[1], drawString(570, 480, "やめる", kGray));
    EXPECT_EQ(drawn[2], drawString(550, 510, "やめない", kWhite));
}

TEST(Messages, EachMessageRedrawsTheRoomUnderIt) {
    Harness h(script({"1"}));
    openAt(kTv, kNoneSeen);
    h.step();
    const std::vector<std::string>& calls = h.lastCalls();
    // Clear, room (backdrop + sprite), room again, then the text.
    ASSERT_EQ(calls.size(), 7u);
    // Images may be drawn by either call, so both are added up: two passes over the room, with a
    // backdrop and a sprite each, make 4.
    EXPECT_EQ(callsNamed(calls, "DrawGraph").size() + callsNamed(calls, "DrawTurnGraph").size(), 4u);
    // Index 0 is the clear and 1 to 4 are the two room passes, so the text is at 5 and one call
    // follows it. rfind with position 0 can match only at the start, which makes it a prefix test.
    EXPECT_EQ(calls[5].rfind("[\"DrawString\"", 0), 0u);
}

TEST(Messages, NothingButTheRoomAtTheStartWithoutDialogue) {
    Harness h(script({"1"}));
    resetPlay();
    game.inDialogue = 0;
    h.step();
    EXPECT_TRUE(texts(h.frames[0]).empty());
    EXPECT_EQ(h.lastCalls().size(), 4u);  // clear, backdrop, sprite, flip
}

// The frame without keys separates the two presses of X. Each press acts in its own frame: frame 0
// already shows the pause texts, and frame 2 holds the message and nothing else.
TEST(Messages, PauseHidesTheMessageAndResumeShowsItAgain) {
    Harness h(script({"1 X", "1", "1 X"}));
    openAt(kTv, kNoneSeen);
    h.finish();
    EXPECT_EQ(h.frames[0].state.screen, Pause);
    const std::vector<std::string> pauseTexts = texts(h.frames[0]);
    EXPECT_EQ(pauseTexts.front(), drawString(300, 180, "ポーズ", kWhite));
    EXPECT_EQ(pauseTexts.back(), drawString(330, 330, "セーブ機能はないです...", kWhite));
    EXPECT_EQ(texts(h.frames[2]),
              (std::vector<std::string>{drawString(100, 480, "あまり面白い番組はやってないな。", kWhite)}));
}

TEST(Prompts, CursorFlipsAtRepeatTicksWhileDrawn) {
    Harness h(script({"45 Down"}));
    openAt(kBed, kBedOnly);
    h.finish();
    std::vector<int> flips;
    // Starts at 1 because each frame is compared with the one before; the move in the first frame
    // is checked on its own below. Frames are counted from 1, hence i + 1.
    for (std::size_t i = 1; i < h.frames.size(); ++i) {
        if (h.frames[i].state.sleepChoice != h.frames[i - 1].state.sleepChoice)
            flips.push_back(static_cast<int>(i) + 1);
    }
    EXPECT_EQ(h.frames[0].state.sleepChoice, 1);  // frame 1
    // The choice goes to 1 in frame 1, back to 0 in frame 20 and to 1 again in frame 40, so Down
    // on the second item wraps to the first, and after 45 frames the cursor is on 1.
    EXPECT_EQ(flips, (std::vector<int>{20, 40}));
    EXPECT_EQ(game.sleepChoice, 1);
}

TEST(Prompts, UpAndDownTogetherLeaveTheCursor) {
    Harness h(script({"1 Up Down"}));
    openAt(kBed, kBedOnly);
    h.finish();
    EXPECT_EQ(game.sleepChoice, 0);
}

// The cursor moves as part of drawing a prompt, so without a prompt the key has nothing to act on.
TEST(Prompts, CursorDoesNotMoveWhereNoPromptIsDrawn) {
    Harness h(script({"1 Down"}));
    openAt(kDesk, kNoneSeen);  // the desk's early line has no prompt
    h.finish();
    EXPECT_EQ(game.studyChoice, 0);
}

// A move made while drawing frame n is shown and answered in frame n + 1.
TEST(Prompts, MoveDuringDrawingIsReadByTheNextFramesAnswer) {
    Harness h(script({"1 Down", "1 Z"}));
    openAt(kBed, kBedOnly);
    h.step();
    EXPECT_EQ(texts(h.frames[0])[1], drawString(500, 480, "はい", kWhite));  // drawn before the move
    EXPECT_EQ(game.sleepChoice, 1);
    h.step();
    // Z on "いいえ": the cursor goes back, the message stays open.
    EXPECT_EQ(game.screen, Room);
    EXPECT_EQ(game.sleepChoice, 0);
    EXPECT_EQ(game.inDialogue, 1);
    // The answer put the cursor back before this frame was drawn, so the first item is white at
    // 500 again.
    EXPECT_EQ(texts(h.frames[1])[1], drawString(500, 480, "はい", kWhite));
}

// One frame per case, with the cursor on the first item. Starting an ending leaves the message
// open, so inDialogue is 1 whether or not the screen changes.
TEST(Answers, FirstItemStartsItsEndingWhenReady) {
    struct Case {
        const char* name;
        Spot spot;
        Counts counts;
        const char* press;
        std::int32_t screen;
    };
    const Case cases[] = {
        {"bed after seeing only the bed", kBed, kBedOnly, "Return", Clear1},
        {"bed with Z", kBed, kBedOnly, "Z", Clear1},
        {"study when ready", kDesk, {4, 2, 2, 2, 1, 1, 20}, "pad:a", Clear2},
        {"study not ready (total 19)", kDesk, {4, 2, 2, 2, 1, 1, 19}, "Return", Room},
        {"study not ready (desk 3)", kDesk, {3, 2, 2, 2, 1, 1, 20}, "Return", Room},
        {"door once everything is seen", kDoor, kAllSeen, "Z", Clear3},
        {"door before", kDoor, kAllButDoor, "Z", Room},
        {"menu in the same frame wins", kDesk, {4, 2, 2, 2, 1, 1, 20}, "Return X", Pause},
    };
    for (const Case& c : cases) {
        // The keys follow the frame count, so "Return X" becomes "1 Return X": both are down in
        // the same frame.
        Harness h(script({std::string("1 ") + c.press}));
        openAt(c.spot, c.counts);
        h.step();
        EXPECT_EQ(game.screen, c.screen) << c.name;
        EXPECT_EQ(game.inDialogue, 1) << c.name;
        EXPECT_EQ(game.studyChoice, 0) << c.name;
    }
}

// The first frame of Return answers the second item, which only moves the cursor back; the second
// frame, with Return still held, closes the message. The bed count is then one above the 1 of
// kBedOnly.
TEST(Answers, EnterHeldOnTheSecondItemPutsTheCursorBackThenCloses) {
    Harness h(script({"2 Return", "1", "2 Return"}));
    openAt(kBed, kBedOnly);
    game.sleepChoice = 1;
    h.step();
    EXPECT_EQ(game.sleepChoice, 0);
    EXPECT_EQ(game.inDialogue, 1);
    h.step();
    EXPECT_EQ(game.inDialogue, 0);
    EXPECT_EQ(game.bedCount, 2);
    h.finish();  // the next visit opens on "はい"
    EXPECT_EQ(game.inDialogue, 1);
    EXPECT_EQ(texts(h.frames.back())[1], drawString(500, 480, "はい", kWhite));
}

TEST(Answers, ZPressedAsEnterOpensTheBedAnswersAtOnce) {
    Harness h(script({"1 Return", "1 Return Z"}));
    openAt(kBed, kBedOnly);
    // openAt leaves the message open; it is closed here so that Enter has to open it. Reaching
    // Clear1 means Z was checked after the opening, in the same frame.
    game.inDialogue = 0;
    h.finish();
    EXPECT_EQ(game.screen, Clear1);
}

// Z first pressed in the frame where held Enter closes the message: the
// message is already closed when the answers are checked.
TEST(Answers, ZPressedAsEnterClosesTheBedAnswersNothing) {
    Harness h(script({"1 Return", "1 Return Z"}));
    openAt(kBed, kBedOnly);
    // With the cursor on the second item, Return in frame 1 moves it to the first. Z in frame 2
    // would then start Clear1 if the message were still open, so staying in the Room shows that
    // the closing comes first.
    game.sleepChoice = 1;
    h.finish();
    EXPECT_EQ(game.screen, Room);
    EXPECT_EQ(game.inDialogue, 0);
    EXPECT_EQ(game.sleepChoice, 0);
}

// Down moves the door's cursor to 1, X opens the pause menu, the next Down goes from pause item 0
// to item 1, and Return picks it and restarts. The door stands at x 273, so 375 shows that the
// player was put back.
TEST(Answers, QuitChoiceSurvivesARestart) {
    Harness h(script({"1 Down", "1 X", "1 Down", "1 Return", "1"}));
    openAt(kDoor, kAllSeen);
    game.screen = Room;
    game.pauseCursor = 0;
    h.finish();
    EXPECT_EQ(game.playerX, 375);  // restarted
    EXPECT_EQ(game.quitChoice, 1);
}

}  // namespace
