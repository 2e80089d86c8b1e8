// The frame loop's end tests, their order, and what runs per iteration.
#include <gtest/gtest.h>

#include "harness.h"

namespace {

TEST(Loop, StartupMakesTheKitCallsInOrder) {
    Harness h("");
    std::vector<std::string> expected = {
        R"(["ChangeWindowMode",1])", R"(["SetGraphMode",800,600,32,60])", R"(["SetMainWindowText","Olvend"])",
        R"(["DxLib_Init"])",         R"(["SetDrawScreen",-2])",
    };
    const char* images[] = {"img/shuzinkou1.png",  "img/shuzinkou2.png", "img/shuzinkou4.png", "img/shuzinkou5.png",
                            "img/shuzinkou6.png",  "img/shuzinkou8.png", "img/shuzinkou9.png", "img/shuzinkou10.png",
                            "img/shuzinkou12.png", "img/Title 1.jpg",    "img/Title 2.jpg",    "img/Title 3.jpg",
                            "img/clear1.jpg",      "img/clear2.jpg",     "img/clear3.jpg",     "img/howtoplay.png",
                            "img/MAP.png"};
    // The raw string stops just after the path's opening quote, so the pieces join to
    // ["LoadGraph","img/MAP.png",0].
    for (const char* image : images) expected.push_back(std::string(R"(["LoadGraph",")") + image + "\",0]");
    expected.push_back(R"(["SetFontSize",28])");
    expected.push_back(R"(["ChangeFontType",2])");
    expected.push_back(R"(["PlayMusic","mp3/title.mp3",3])");
    // Compares the whole list, so an extra, missing or reordered call fails.
    EXPECT_EQ(h.startupCalls, expected);
    EXPECT_EQ(game.screen, Title);
}

TEST(Loop, EscapeHeldAtStartStillDrawsTheTitleOnce) {
    // Escape is held from the first frame, but the end test made before that frame does not see it
    // yet. The test before the second frame does, so one of the five scripted frames runs.
    Harness h(script({"5 Escape"}));
    h.finish();
    EXPECT_EQ(h.frames.size(), 1u);
    EXPECT_EQ(h.end, LoopEnd::Escape);
    EXPECT_EQ(callsNamed(h.frames[0].calls, "ScreenFlip").size(), 1u);
}

TEST(Loop, EscapeEndsEveryScreen) {
    for (std::int32_t screen : {Title, Title2, Title3, HowToPlay, Room, Pause, Clear1, Clear2, Clear3}) {
        // The five idle frames after Escape keep the script from running out, so Closed cannot be
        // what ended the loop.
        Harness h(script({"1 Escape", "5"}));
        resetPlay();
        // Set after the harness is built, because startup leaves the game on Title.
        game.screen = screen;
        h.finish();
        EXPECT_EQ(h.frames.size(), 1u) << screen;
        EXPECT_EQ(h.end, LoopEnd::Escape) << screen;
    }
}

// The first test that holds ends the loop: closed, then quit, then Escape.
TEST(Loop, EndTestsAreMadeInOrder) {
    struct Case {
        const char* name;
        std::string script;
        LoopEnd end;
        std::size_t frames;
    };
    // In the quit cases the idle frame between the two Down presses resets the hold counter, so
    // the second press counts as a new one. The two presses bring the title cursor to its last
    // entry, and Return confirms it in frame 4 with Escape held too. The next end test then finds
    // both reasons, and in the closed case the close as well, so `end` shows which is tested
    // first.
    const Case cases[] = {
        {"script used up", script({"3"}), LoopEnd::Closed, 3},
        {"close line", script({"2", "close", "5"}), LoopEnd::Closed, 2},
        {"closed beats quit and escape", script({"1 Down", "1", "1 Down", "1 Return Escape", "close"}), LoopEnd::Closed,
         4},
        {"quit beats escape", script({"1 Down", "1", "1 Down", "1 Return Escape", "2"}), LoopEnd::Quit, 4},
        {"escape", script({"1", "1 Escape", "5"}), LoopEnd::Escape, 2},
    };
    for (const Case& c : cases) {
        Harness h(c.script);
        h.finish();
        EXPECT_EQ(h.end, c.end) << c.name;
        EXPECT_EQ(h.frames.size(), c.frames) << c.name;
    }
}

TEST(Loop, EveryFrameClearsFirstAndFlipsOnceLast) {
    Harness h(script({"1", "1 Return", "1 X", "1 Down", "1 Return", "2"}));
    h.finish();
    for (const FrameRecord& frame : h.frames) {
        ASSERT_FALSE(frame.calls.empty());
        // Only the update's music calls come before the clear.
        bool cleared = false;
        for (const std::string& call : frame.calls) {
            // Set before the check below, so the clear itself is not held to the music rule.
            if (call == R"(["ClearDrawScreen"])") cleared = true;
            if (!cleared) {
                EXPECT_TRUE(call.find("Music") != std::string::npos) << call;
            }
        }
        // The flip being last and counted once together rule out an earlier flip in the same
        // frame.
        EXPECT_EQ(frame.calls.back(), R"(["ScreenFlip"])");
        EXPECT_EQ(callsNamed(frame.calls, "ScreenFlip").size(), 1u);
        EXPECT_EQ(callsNamed(frame.calls, "ClearDrawScreen").size(), 1u);
    }
}

TEST(Loop, RunGameReportsEndAndFrames) {
    platform::Script parsed;
    std::string error;
    // Two idle frames and the Escape frame make three; the end test after them stops the loop, so
    // the last four are not used.
    std::istringstream in("2\n1 Escape\n4\n");
    ASSERT_TRUE(platform::parseScript(in, parsed, error));
    platform::ScriptInput input(std::move(parsed));
    platform::NullOutput output;
    platform::Recorder recorder;
    platform::ProblemLog missingPictures;  // run where there is no pack
    game = GameState{};
    // Takes pointers to the locals above, so they must live until detach. This test attaches by
    // hand because runGame does its own startup, loop and shutdown, which a Harness would do as
    // well.
    platform::attach(&input, &output, &recorder);
    long long hooked = 0;
    bool startedHook = false;
    const GameRun run = runGame({[&] { startedHook = true; }, [&](long long frame) { hooked = frame; }});
    platform::detach();
    EXPECT_TRUE(startedHook);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.end, LoopEnd::Escape);
    EXPECT_EQ(run.frames, 3);
    // `hooked` keeps the last number the frame hook was given, which must agree with the count in
    // run.frames.
    EXPECT_EQ(hooked, 3);
    // The recorder is a local and can still be read after detach. Its last entry shows that
    // runGame shut the kit down itself.
    EXPECT_EQ(recorder.calls().back(), R"(["DxLib_End"])");
}

}  // namespace
