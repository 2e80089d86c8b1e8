// olvend-replay as a program: its arguments, its script errors and its trace.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "language/languages.h"

namespace {

struct Result {
    int status = -1;
    std::vector<std::string> lines;  // standard output
    std::string errors;              // standard error
};

// Unique per test: ctest runs the tests of this file in parallel processes.
std::string tempPath(const char* name) {
    // There is a current test only while one runs, so this cannot be called from a global's
    // initialiser.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return ::testing::TempDir() + test->test_suite_name() + "." + test->name() + "." + name;
}

Result replay(const std::string& arguments, const std::string& scriptText) {
    const std::string scriptPath = tempPath("olvend-replay-script.txt");
    const std::string errPath = tempPath("olvend-replay-stderr.txt");
    // The temporary stream closes at the end of this statement, so the script is fully on disk
    // before the program starts.
    std::ofstream(scriptPath) << scriptText;
    // popen hands back standard output only, so standard error goes to a file. The arguments are
    // pasted in unquoted: a caller whose path may hold spaces must quote it, as the assets option
    // below does.
    const std::string command =
        std::string(OLVEND_REPLAY) + " " + arguments + " '" + scriptPath + "' 2>'" + errPath + "'";
    Result result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return result;
    std::string current;
    // c is an int so that EOF stays apart from every byte value. Only lines ended by a line break
    // are kept.
    for (int c; (c = std::fgetc(pipe)) != EOF;) {
        if (c == '\n') {
            result.lines.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(c);
        }
    }
    const int status = pclose(pipe);
    // Stays -1 when there was no normal exit, so such a run cannot pass for an exit code.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Read after pclose, when the program has ended and its messages are all written.
    std::ifstream err(errPath);
    std::stringstream all;
    all << err.rdbuf();
    result.errors = all.str();
    return result;
}

int field(const std::string& line, const std::string& name) {
    // The opening quote keeps a name from matching the tail of a longer one. A missing field gives
    // -999, so that must not be a real value.
    const std::regex pattern("\"" + name + "\":(-?[0-9]+)");
    std::smatch match;
    if (!std::regex_search(line, match, pattern)) return -999;
    return std::stoi(match[1]);
}

TEST(Replay, BadScriptsAndArgumentsExit2NamingTheProblem) {
    struct Case {
        std::string arguments;
        std::string script;
        std::string message;
    };
    const Case cases[] = {
        {"", "1 Return\n2 Jump\n", "line 2"},
        {"", "# comment\n\n0 Up\n", "line 3"},
        {"", "x Up\n", "line 1"},
        {"", "close now\n", "line 1"},
        {"--bogus", "1\n", "unknown option"},
        {"--assets /nonexistent-olvend-dir", "1\n", "/nonexistent-olvend-dir"},
        {"--lang xx", "1\n", "--lang needs one of ja, en, "},
        {"--lang", "1\n", "--lang needs one of ja, en, "},
    };
    for (const Case& c : cases) {
        const Result r = replay(c.arguments, c.script);
        EXPECT_EQ(r.status, 2) << c.script;
        EXPECT_NE(r.errors.find(c.message), std::string::npos) << r.errors;
        EXPECT_TRUE(r.lines.empty()) << c.script;  // nothing ran
    }
}

// The language is the faces' concern: the game, its calls and its state are
// the same, frame for frame, whichever the texts are shown in.
TEST(Replay, TheTraceIsTheSameInEveryLanguage) {
    for (const char* name : {"menus", "ending1_sleep", "ending2_study", "ending3_leave"}) {
        std::ifstream file(std::string(OLVEND_SOURCE_DIR) + "/tests/scripts/" + name + ".txt");
        std::stringstream text;
        text << file.rdbuf();
        const std::string assets = std::string(" --assets '") + OLVEND_SOURCE_DIR + "/assets'";
        const Result japanese = replay("--trace" + assets, text.str());
        ASSERT_EQ(japanese.status, 0) << name << ": " << japanese.errors;
        // Guards the comparison below: two nearly empty traces would be equal too.
        EXPECT_GT(japanese.lines.size(), 20u) << name;
        // Japanese is in the table as well, so naming it must give the same trace as leaving the
        // option out.
        for (std::size_t i = 0; i < lang::kLanguageCount; ++i) {
            const std::string code = lang::kLanguages[i].code;
            const Result translated = replay("--trace --lang " + code + assets, text.str());
            ASSERT_EQ(translated.status, 0) << name << " in " << code << ": " << translated.errors;
            // EXPECT_TRUE keeps a failure to the script's name and the language; EXPECT_EQ would
            // print from both traces.
            EXPECT_TRUE(translated.lines == japanese.lines) << name << " in " << code;
            EXPECT_EQ(translated.errors, "") << name << " in " << code;  // not a text without its translation
        }
    }
}

TEST(Replay, WithoutTracePrintsOnlyTheEnd) {
    const Result r = replay("", "2\n1 Escape\n3\n");
    EXPECT_EQ(r.status, 0);
    // Two idle frames and the Escape frame make 3; the three frames after it are never run.
    EXPECT_EQ(r.lines, (std::vector<std::string>{R"({"end":"escape","frames":3})"}));
}

// Title -> how-to-play -> back -> Play -> pause -> "タイトルへ" -> Title, then Escape.
TEST(Replay, TraceFollowsTheScreensCursorsAndMusicFrameByFrame) {
    const std::string text =
        "2\n"         // 1-2   title
        "1 Down\n"    // 3     cursor on 操作方法
        "1 Return\n"  // 4     how-to-play
        "1\n"         // 5
        "1 X\n"       // 6     back to the title
        "1 Up\n"      // 7     cursor on プレイ
        "1 Z\n"       // 8     play
        "2\n"         // 9-10  room
        "1 X\n"       // 11    pause
        "1 Down\n"    // 12    リスタート
        "1\n"         // 13
        "1 S\n"       // 14    タイトルへ
        "1 Return\n"  // 15    back to the title
        "1 Escape\n"  // 16
        "5\n";
    const Result r = replay("--trace", text);
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(r.lines.size(), 18u);  // frame 0, 16 frames, the end
    EXPECT_EQ(field(r.lines[0], "frame"), 0);
    EXPECT_NE(r.lines[0].find(R"(["LoadGraph","img/MAP.png",0])"), std::string::npos);
    EXPECT_NE(r.lines[0].find(R"(["PlayMusic","mp3/title.mp3",3])"), std::string::npos);
    EXPECT_EQ(r.lines.back(), R"({"end":"escape","frames":16})");

    // Entry n is frame n + 1, with 0 the title, 3 how-to-play, 4 the room and 5 the pause menu. A
    // key's effect shows in its own frame: Return on frame 4 already gives 3.
    const int screens[] = {0, 0, 0, 3, 3, 0, 0, 4, 4, 4, 5, 5, 5, 5, 0, 0};
    const int titleCursors[] = {0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // The cursor stays on 2 after the menu is left for the title on frame 15.
    const int pauseCursors[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 2, 2, 2};
    for (int frame = 1; frame <= 16; ++frame) {
        const std::string& line = r.lines[static_cast<std::size_t>(frame)];
        EXPECT_EQ(field(line, "frame"), frame);
        EXPECT_EQ(field(line, "screen"), screens[frame - 1]) << "frame " << frame;
        EXPECT_EQ(field(line, "titleCursor"), titleCursors[frame - 1]) << "frame " << frame;
        EXPECT_EQ(field(line, "pauseCursor"), pauseCursors[frame - 1]) << "frame " << frame;
        const bool playsRoom = line.find(R"(["PlayMusic","mp3/play.mp3",3])") != std::string::npos;
        const bool playsTitle = line.find(R"(["StopMusic"],["PlayMusic","mp3/title.mp3",3])") != std::string::npos;
        // The music changes only on entering the room and on returning to the title, so opening
        // the pause menu on frame 11 must not touch it.
        EXPECT_EQ(playsRoom, frame == 8) << "frame " << frame;
        EXPECT_EQ(playsTitle, frame == 15) << "frame " << frame;
        EXPECT_EQ(line.find("keyState"), std::string::npos);
    }
    // Every GameState field but keyState, by name.
    for (const char* name :
         {"holdZ",         "holdMenu",   "holdUp",        "holdDown",   "holdEnter",   "quitRequested",
          "playerX",       "playerY",    "stepX",         "stepY",      "playerWidth", "facing",
          "walkFrame",     "inDialogue", "mapX",          "mapY",       "mapHeight",   "sleepChoice",
          "examineTotal",  "quitChoice", "studyChoice",   "deskCount",  "tvCount",     "bedCount",
          "wardrobeCount", "doorCount",  "doorLateCount", "clear1Page", "clear2Page",  "clear3Page"}) {
        // Frame 9 is in the room with no key held; only the presence of each field is checked.
        EXPECT_NE(field(r.lines[9], name), -999) << name;
    }
    EXPECT_EQ(field(r.lines[9], "playerX"), 375);
    EXPECT_EQ(field(r.lines[9], "mapHeight"), 600);
}

TEST(Replay, TextIsUtf8WithLineBreaksEscaped) {
    const Result r = replay("--trace", "1 Return\n1\n");
    ASSERT_EQ(r.status, 0);
    // In this raw string the \n is a backslash and an n, as the trace must write it to keep each
    // frame on one line.
    EXPECT_NE(r.lines[2].find(
                  R"(["DrawString",100,480,"僕は北見　歩。\n半年後に受験を控えた受験生なんだけど...","#ffffff"])"),
              std::string::npos)
        << r.lines[2];
}

TEST(Replay, ReadsTheScriptFromStandardInput) {
    // The doubled backslashes leave \n for the shell's printf to turn into line breaks; the lone
    // dash takes the place of the script's path.
    const std::string command = std::string("printf '1 Escape\\n2\\n' | ") + OLVEND_REPLAY + " - 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[256] = {};
    ASSERT_NE(std::fgets(buffer, sizeof buffer, pipe), nullptr);
    // A pipeline's status is that of its last command, here the replay program.
    EXPECT_EQ(pclose(pipe), 0);
    EXPECT_STREQ(buffer, "{\"end\":\"escape\",\"frames\":1}\n");
}

}  // namespace
