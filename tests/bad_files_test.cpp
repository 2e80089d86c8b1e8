// Broken asset packs, played through on the offscreen face: each bad file is
// one line naming it, and the game plays on to its end with black
// where a picture would be and no text where there is no font.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "harness.h"
#include "platform/offscreen/offscreen.h"
#include "platform/problems.h"
#include "state/assets.h"
#include "support/fed_input.h"

namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

void writeAll(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// A copy of the default pack in a fresh directory, made the current one.
class BrokenPack : public ::testing::Test {
protected:
    void SetUp() override {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::path(::testing::TempDir()) / (std::string("olvend-pack-") + test->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        const fs::path source = fs::path(OLVEND_SOURCE_DIR) / "assets";
        fs::copy(source / "img", dir_ / "img");
        fs::copy(source / "mp3", dir_ / "mp3");
        ASSERT_EQ(chdir(dir_.c_str()), 0);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The whole study ending on the offscreen face; what the game says of
    // the bad files goes into `heard`.
    // Frame 34 shows the desk's first line at (100, 480) over the room: it
    // gives any lit pixel of that line, and the backdrop's pixel at (400, 100).
    struct Seen {
        unsigned messagePixel = 0;
        unsigned backdropPixel = 0;
    };
    void playThrough(platform::OffscreenOutput& output, GameState& ended, Seen& seen) {
        std::ifstream in(fs::path(OLVEND_SOURCE_DIR) / "tests/scripts/ending2_study.txt");
        platform::Script script;
        std::string error;
        EXPECT_TRUE(platform::parseScript(in, script, error)) << error;
        platform::ScriptInput input(std::move(script));
        game = GameState{};
        platform::attach(&input, &output);
        long long frames = 0;
        EXPECT_TRUE(startGame());
        LoopEnd end;
        while (!loopShouldEnd(end)) {
            runFrame();
            ++frames;
            if (frames == 34) {
                for (int x = 100; x < 400 && seen.messagePixel == 0; ++x) {
                    for (int y = 480; y < 508 && seen.messagePixel == 0; ++y) seen.messagePixel = output.pixel(x, y);
                }
                seen.backdropPixel = output.pixel(400, 100);
            }
        }
        shutdownGame();
        platform::detach();
        ended = game;
        EXPECT_EQ(end, LoopEnd::Quit);
    }

    fs::path dir_;
    platform::ProblemLog heard;
};

TEST_F(BrokenPack, EveryImageMissingPlaysOnInBlackWithText) {
    fs::remove_all(dir_ / "img");
    platform::OffscreenOutput output;
    GameState ended{};
    Seen seen;
    playThrough(output, ended, seen);
    EXPECT_EQ(ended.screen, Title2);
    for (const char* path : kImagePaths) EXPECT_TRUE(heard.has(std::string("\"") + path + "\"")) << path;
    EXPECT_EQ(heard.lines().size(), std::size_t{ImageCount}) << heard.text();
    EXPECT_NE(seen.messagePixel, 0u) << "the message is still drawn over the black room";
    EXPECT_EQ(seen.backdropPixel, 0u);
    EXPECT_EQ(output.pixel(10, 10), 0u);  // the final screen's picture is missing: black
}

struct BadImage {
    const char* name;
    std::string (*bytes)(const std::string& original);
    bool loads;
};

void PrintTo(const BadImage& b, std::ostream* os) { *os << b.name; }

class BadBackdrop : public BrokenPack, public ::testing::WithParamInterface<BadImage> {};

TEST_P(BadBackdrop, OneLineNamingItThenBlackBehindThePlay) {
    const fs::path map = dir_ / "img" / "MAP.png";
    const std::string bytes = GetParam().bytes(readAll(map));
    if (std::string(GetParam().name) == "missing") {
        fs::remove(map);
    } else {
        writeAll(map, bytes);
    }
    platform::OffscreenOutput output;
    GameState ended{};
    Seen seen;
    playThrough(output, ended, seen);
    EXPECT_EQ(ended.screen, Title2);
    EXPECT_EQ(seen.backdropPixel != 0, GetParam().loads);
    EXPECT_NE(seen.messagePixel, 0u);
    if (GetParam().loads) {
        EXPECT_EQ(heard.text(), "");
    } else {
        EXPECT_EQ(heard.lines().size(), 1u) << heard.text();
        EXPECT_TRUE(heard.has("img/MAP.png")) << heard.text();
    }
}

std::string pngHeaderClaiming(unsigned width, unsigned height) {
    std::string b = "\x89PNG\r\n\x1a\n";
    b += std::string("\0\0\0\x0dIHDR", 8);
    for (unsigned v : {width, height}) {
        for (int s = 24; s >= 0; s -= 8) b += static_cast<char>((v >> s) & 0xff);
    }
    b += std::string("\x08\x06\0\0\0\0\0\0\0", 9);
    return b;
}

INSTANTIATE_TEST_SUITE_P(
    Pack, BadBackdrop,
    ::testing::Values(
        BadImage{"missing", [](const std::string&) { return std::string(); }, false},
        BadImage{"empty", [](const std::string&) { return std::string(); }, false},
        BadImage{"truncated", [](const std::string& png) { return png.substr(0, png.size() / 3); }, false},
        BadImage{"text", [](const std::string&) { return std::string("this is not a picture\n"); }, false},
        BadImage{"huge", [](const std::string&) { return pngHeaderClaiming(100000, 100000); }, false},
        BadImage{"jpeg",
                 [](const std::string&) { return readAll(fs::path(OLVEND_SOURCE_DIR) / "assets/img/clear1.jpg"); },
                 true}),
    [](const ::testing::TestParamInfo<BadImage>& info) { return std::string(info.param.name); });

TEST_F(BrokenPack, NoFontPlaysOnWithoutText) {
    platform::OffscreenOutput output;
    output.useFontFile((dir_ / "no-such-font.ttf").string());
    fs::remove(dir_ / "img" / "MAP.png");  // so that any text would show on black
    GameState ended{};
    Seen seen;
    playThrough(output, ended, seen);
    EXPECT_EQ(ended.screen, Title2);
    EXPECT_TRUE(heard.has("no-such-font.ttf")) << heard.text();
    EXPECT_EQ(heard.lines().size(), 2u) << heard.text();  // the font and the backdrop
    EXPECT_EQ(seen.messagePixel, 0u);
}

}  // namespace
