// Whole plays from the title to each ending, walking and examining as a
// player would (the scripts in tests/scripts).
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "harness.h"
#include "state/assets.h"

namespace {

// An ifstream that fails to open raises no error here: the text simply comes back empty, so a
// misspelt script name shows up only in the checks that follow.
std::string readScript(const char* name) {
    std::ifstream in(std::string(OLVEND_SOURCE_DIR) + "/tests/scripts/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The ending page lines in the order the frames showed them, each once.
std::vector<std::string> pagesShown(const Harness& h, std::int32_t screen) {
    // A page stays up for many frames, so a text is added only when it differs from the last one
    // kept. Frames showing A, A, B, B give A, B; a text that came back after another, as in A, B,
    // A, would be listed a second time.
    std::vector<std::string> pages;
    for (const FrameRecord& frame : h.frames) {
        if (frame.state.screen != screen) continue;
        // Only a frame with exactly one DrawString counts as a page. A page of two lines still
        // passes, being one call with a line break inside it; a frame with no text, or with
        // several, is skipped.
        const std::vector<std::string> drawn = callsNamed(frame.calls, "DrawString");
        if (drawn.size() == 1 && (pages.empty() || pages.back() != drawn[0])) pages.push_back(drawn[0]);
    }
    return pages;
}

// Calls are compared as recorded text, character for character, so spacing and number format
// matter in these as much as the file names do.
const std::string kPlayTitle = R"(["PlayMusic","mp3/title.mp3",3])";
const std::string kPlayRoom = R"(["PlayMusic","mp3/play.mp3",3])";
const std::string kStop = R"(["StopMusic"])";

TEST(Playthrough, SleepEndingReturnsToTheTitle) {
    useStandInImages();
    Harness h(readScript("ending1_sleep.txt"));
    h.finish();
    EXPECT_EQ(pagesShown(h, Clear1),
              (std::vector<std::string>{drawString(290, 200, "今日は寝ることにした。", "#000000"),
                                        drawString(200, 200, "明日もまた勉強漬けの「いつも」が始まる。", "#000000"),
                                        drawString(200, 200, "終わりの見えない毎日が", "#000000"),
                                        drawString(200, 200, "clear1 繰り返し", "#000000")}));
    EXPECT_EQ(h.frames.back().state.screen, Title);
    // The list opens with the room's music: no call for the title's is expected before play
    // begins, only on the way back, after the stop.
    EXPECT_EQ(musicCalls(h), (std::vector<std::string>{kPlayRoom, kStop, kPlayTitle}));
    EXPECT_EQ(h.end, LoopEnd::Closed);
    EXPECT_TRUE(hasCall(h.lastCalls(), R"(["DrawGraph",0,0,"img/Title 1.jpg",0])"));
}

TEST(Playthrough, StudyEndingEndsOnTheSecondFinalScreen) {
    useStandInImages();
    Harness h(readScript("ending2_study.txt"));
    h.finish();
    // Refers to the last recorded frame's state, not to the live game, so the counts below are
    // those the play ended with. They are exact: a script edited to examine one thing more or less
    // changes them.
    const GameState& ended = h.frames.back().state;
    EXPECT_EQ(ended.screen, Title2);
    EXPECT_EQ(ended.examineTotal, 21);
    EXPECT_EQ(ended.deskCount, 5);
    EXPECT_EQ(ended.doorLateCount, 1);
    EXPECT_EQ(pagesShown(h, Clear2),
              (std::vector<std::string>{
                  drawString(100, 200, "あれから半年、めげずに勉強し続けたおかげで\n僕は第一志望の大学に合格した！",
                             "#000000"),
                  drawString(100, 200, "確かに勉強はやらなくても生きてはいける。", "#000000"),
                  drawString(100, 200, "やらなくてもいい。\nけどやった方が道は広がるんじゃないか", "#000000"),
                  drawString(100, 200, "希望を胸に僕は新たな世界へと一歩踏み出す。", "#000000"),
                  drawString(100, 200, "     clear2 やらなくてもいい", "#000000")}));
    // The final screen draws two texts, and its screen is not Clear2 either, so pagesShown leaves
    // it out and it is checked by itself.
    EXPECT_EQ(callsNamed(h.lastCalls(), "DrawString"),
              (std::vector<std::string>{drawString(350, 480, "Thank you for playing!", "#c80000"),
                                        drawString(350, 510, "ゲーム終了", "#000000")}));
    EXPECT_TRUE(hasCall(h.lastCalls(), R"(["DrawGraph",0,0,"img/Title 2.jpg",1])"));
    EXPECT_EQ(musicCalls(h), (std::vector<std::string>{kPlayRoom, kStop, kPlayTitle}));
    EXPECT_EQ(h.end, LoopEnd::Quit);
}

TEST(Playthrough, LeavingHomeEndsOnTheThirdFinalScreen) {
    useStandInImages();
    Harness h(readScript("ending3_leave.txt"));
    h.finish();
    EXPECT_EQ(h.frames.back().state.screen, Title3);
    EXPECT_EQ(pagesShown(h, Clear3),
              (std::vector<std::string>{
                  drawString(200, 200, "受験をやめることにした僕は\n半ば勘当される形で家を出た。", "#ffffff"),
                  drawString(200, 200, "今はバイトで食いつなぎながら\nミュージシャンとして活動している。", "#ffffff"),
                  drawString(200, 200, "勉強なんかやらなくても\nこうしてやりたいことをできている。", "#ffffff"),
                  drawString(200, 200, "clear3 やらなくてもいい...けど", "#ffffff")}));
    // Same places and words as after the study ending, but the second line is white here instead
    // of black.
    EXPECT_EQ(callsNamed(h.lastCalls(), "DrawString"),
              (std::vector<std::string>{drawString(350, 480, "Thank you for playing!", "#c80000"),
                                        drawString(350, 510, "ゲーム終了", "#ffffff")}));
    EXPECT_TRUE(hasCall(h.lastCalls(), R"(["DrawGraph",0,0,"img/Title 3.jpg",1])"));
    EXPECT_EQ(musicCalls(h), (std::vector<std::string>{kPlayRoom, kStop, kPlayTitle}));
    EXPECT_EQ(h.end, LoopEnd::Quit);
}

// The same script gives the same frames, call for call.
TEST(Playthrough, ReplaysAreReproducible) {
    const std::string text = readScript("ending2_study.txt");
    // Only the calls are copied out, since the first harness and its frames are gone at the end of
    // the block, before the second play starts.
    std::vector<std::vector<std::string>> first;
    {
        Harness h(text);
        h.finish();
        for (const FrameRecord& frame : h.frames) first.push_back(frame.calls);
    }
    Harness again(text);
    again.finish();
    // Has to stop the test when it fails: the loop indexes both lists by the first one's size.
    ASSERT_EQ(again.frames.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(again.frames[i].calls, first[i]) << "frame " << i + 1;
}

TEST(ScreenDrawing, MenusTitleAndHowToPlay) {
    useStandInImages();
    // Each entry makes one frame. Down and Return open the how-to page, X leaves it, Up and Return
    // start the play, and the second X pauses it. The three Downs, with a keyless frame between
    // them, then go from the first of the four choices to the last.
    Harness h(script({"1 Down", "1 Return", "1 X", "1 Up", "1 Return", "1 X", "1 Down", "1", "1 Down", "1", "1 Down"}));
    h.finish();
    // The key acts in the frame it is read: Down is in the first entry, and the second choice is
    // already the white one here.
    EXPECT_EQ(h.frames[0].calls,
              (std::vector<std::string>{R"(["ClearDrawScreen"])", R"(["DrawGraph",0,0,"img/Title 1.jpg",0])",
                                        drawString(350, 450, "プレイ", "#000000"),
                                        drawString(320, 480, "操作方法", "#ffffff"),
                                        drawString(350, 510, "ゲーム終了", "#000000"), R"(["ScreenFlip"])"}));
    EXPECT_EQ(
        h.frames[1].calls,
        (std::vector<std::string>{
            R"(["ClearDrawScreen"])", R"(["DrawGraph",0,0,"img/howtoplay.png",0])",
            R"(["DrawFormatString",50,100,"#ffffff","十字ボタンで移動だよ！"])",
            R"(["DrawFormatString",50,200,"#ffffff","調べたい物の前でEnterキー押すと調べられるよ！\nリモコンならAボタン！"])",
            R"(["DrawFormatString",50,300,"#ffffff","Xキーでメニューを開けるよ！リモコンならBボタン！"])",
            R"(["DrawFormatString",50,400,"#ffffff","以上！説明終わり！"])", R"(["ScreenFlip"])"}));
    // Pause menu with "終了" selected.
    const std::vector<std::string> pause = callsNamed(h.frames.back().calls, "DrawString");
    // The chosen row is white and starts 30 pixels left of the others, at 300 instead of 330. The
    // heading and the closing note are white whatever is chosen.
    EXPECT_EQ(pause, (std::vector<std::string>{
                         drawString(300, 180, "ポーズ", "#ffffff"), drawString(330, 210, "再開", "#000000"),
                         drawString(330, 240, "リスタート", "#000000"), drawString(330, 270, "タイトルへ", "#000000"),
                         drawString(300, 300, "終了", "#ffffff"),
                         drawString(330, 330, "セーブ機能はないです...", "#ffffff")}));
}

TEST(ScreenDrawing, EndingPagesAndScreenSix) {
    useStandInImages();
    Harness h(script({"1", "1"}));
    resetPlay();
    // The shared game state is put straight on the ending's screen, with no walk there; the next
    // step draws whatever screen it finds.
    game.screen = Clear1;
    h.step();
    EXPECT_EQ(h.lastCalls(), (std::vector<std::string>{
                                 R"(["ClearDrawScreen"])", R"(["DrawGraph",0,0,"img/clear1.jpg",0])",
                                 drawString(290, 200, "今日は寝ることにした。", "#000000"), R"(["ScreenFlip"])"}));
    // A screen number with nothing to draw still clears and flips, so the picture of the screen
    // before does not stay up.
    game.screen = 6;
    h.step();
    EXPECT_EQ(h.lastCalls(), (std::vector<std::string>{R"(["ClearDrawScreen"])", R"(["ScreenFlip"])"}));
}

// The pack's files each play uses, each with the stage the asset table gives
// it: the browser's site fetches the pack in those stages, and shows the
// title once the first is in.
TEST(Playthrough, EveryFileAPlayUsesIsInThePackOrderAndTheTitleStageIsTheFirstFrame) {
    std::map<std::string, PackStage> stageOf;
    for (const PackFile& file : kPackOrder) {
        // emplace refuses a path already present and keeps its first stage, which is how a
        // duplicate is noticed.
        EXPECT_TRUE(stageOf.emplace(file.path, file.stage).second) << file.path << " is in the pack order twice";
    }
    // Checked from the tables themselves, so a file that none of the scripts below reaches is
    // covered too.
    for (const char* path : kImagePaths) EXPECT_TRUE(stageOf.count(path)) << path << " is not in the pack order";
    for (const char* path : {kTitleMusic, kPlayMusic}) EXPECT_TRUE(stageOf.count(path)) << path;

    // The file a call names: ["DrawGraph",X,Y,"img/NAME",T], ["PlayMusic","mp3/NAME",T].
    const auto fileOf = [](const std::string& call) {
        // Skips the call's name by its first comma, then takes what the next pair of quotes holds.
        // In ["DrawGraph",0,0,"img/Title 1.jpg",0] the comma is at 12 and the quotes at 17 and 33,
        // giving 33 - 17 - 1 = 15 characters. Calls with another quoted value first, such as a
        // colour, must not be passed in.
        const std::size_t open = call.find('"', call.find(',') + 1);
        return call.substr(open + 1, call.find('"', open + 1) - open - 1);
    };
    std::set<std::string> titleStage;
    for (const auto& [path, stage] : stageOf) {
        if (stage == PackStage::Title) titleStage.insert(path);
    }
    useStandInImages();
    for (const char* name : {"ending1_sleep.txt", "ending2_study.txt", "ending3_leave.txt", "menus.txt"}) {
        Harness h(readScript(name));
        h.finish();
        for (std::size_t frame = 0; frame < h.frames.size(); ++frame) {
            for (const std::string& call : h.frames[frame].calls) {
                // rfind with position 0 can match only at the very start, so this is a prefix
                // test. Calls that name no file are dropped before fileOf sees them.
                if (call.rfind(R"(["DrawGraph",)", 0) != 0 && call.rfind(R"(["DrawTurnGraph",)", 0) != 0 &&
                    call.rfind(R"(["PlayMusic",)", 0) != 0) {
                    continue;
                }
                const std::string path = fileOf(call);
                EXPECT_TRUE(stageOf.count(path))
                    << name << " frame " << frame << " uses " << path << ", which the pack order leaves out";
            }
        }
    }
    Harness title(script({"1"}));
    ASSERT_TRUE(title.step());
    std::set<std::string> firstFrame;
    for (const std::string& call : callsNamed(title.lastCalls(), "DrawGraph")) firstFrame.insert(fileOf(call));
    // The sets must match both ways: a picture missing from the Title stage fails, and so does a
    // file in that stage that the first frame does not draw, music included, as only DrawGraph
    // calls are gathered.
    EXPECT_EQ(firstFrame, titleStage) << "the title's first frame draws other pictures than the Title stage names";
}

}  // namespace
