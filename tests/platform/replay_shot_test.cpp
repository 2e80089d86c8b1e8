// olvend-replay's offscreen options, run as a user runs them.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <string>

#include "state/assets.h"
#include "test_files.h"

namespace {

// Starts inside out, so the first white pixel sets all four edges through min and max. With no
// white pixel, left stays 100000 and right stays -1, which fails the position checks below.
struct Box {
    int left = 100000, top = 100000, right = -1, bottom = -1;
};

// Bounding box of the white pixels of a PNG (text drawn in colorWhite).
Box whiteBox(const std::string& path, int& width, int& height) {
    // If the file can't be read, width and height are left as the caller set them and the box
    // stays empty.
    Box box;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) {
        ADD_FAILURE() << "cannot read " << path << ": " << IMG_GetError();
        return box;
    }
    // Converting first gives one known layout whatever the PNG stored: a Uint32 per pixel, red in
    // bits 16 to 23, green in 8 to 15, blue in 0 to 7.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
    SDL_FreeSurface(loaded);
    width = rgb->w;
    height = rgb->h;
    for (int y = 0; y < rgb->h; ++y) {
        // pitch is the row length in bytes and may include padding, so the offset is added to a
        // byte pointer before the cast.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(rgb->pixels) + y * rgb->pitch);
        for (int x = 0; x < rgb->w; ++x) {
            const Uint32 p = row[x];
            // All three channels must pass 160, so coloured pixels and the dim smoothed edges of
            // glyphs don't widen the box.
            if (((p >> 16) & 0xff) > 160 && ((p >> 8) & 0xff) > 160 && (p & 0xff) > 160) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
        }
    }
    SDL_FreeSurface(rgb);
    return box;
}

// Can be called repeatedly: create_directories accepts a folder that already exists.
std::string emptyAssets() {
    const std::string dir = testfiles::scratchPath("no-assets");
    std::filesystem::create_directories(dir);
    return dir;
}

// Returns the path of the file it wrote, ready to go on the command line. A leading number in a
// script line counts frames, so "1\n1 Down\n1\n" runs for 3.
std::string script(const std::string& name, const std::string& text) {
    const std::string path = testfiles::scratchPath(name);
    testfiles::writeText(path, text);
    return path;
}

TEST(ReplayShot, SavesTheFramesAskedForAsDrawnWithNoDisplay) {
    // Frame 1: the title with "プレイ" selected; frame 3: Down moved the
    // cursor to "操作方法". No assets: black screen, only white text shows.
    const std::string s = script("down.txt", "1\n1 Down\n1\n");
    const std::string a = testfiles::scratchPath("frame1.png");
    const std::string b = testfiles::scratchPath("frame3.png");
    std::string out, err;
    // With both variables removed, the run can't reach an X11 or Wayland display through the
    // environment it inherits.
    const int status = testfiles::run("env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(OLVEND_REPLAY) + " --assets " +
                                          emptyAssets() + " --shot 1=" + a + " --shot 3=" + b + " " + s,
                                      out, err);
    ASSERT_EQ(status, 0) << out << err;
    EXPECT_EQ(out, "{\"end\":\"closed\",\"frames\":3}\n");
    // Each picture the empty folder lacks is named once.
    EXPECT_EQ(testfiles::gameLines(err), ImageCount) << err;
    // The count alone would pass with one picture named twice and another left out. The quotes are
    // part of the search, so a path doesn't match inside a longer one.
    for (const char* path : kImagePaths) EXPECT_NE(err.find(std::string("\"") + path + "\""), std::string::npos) << err;

    struct Expect {
        std::string file;
        int top;  // y of the selected entry's cell
    };
    for (const Expect& e : {Expect{a, 450}, Expect{b, 480}}) {
        int w = 0, h = 0;
        const Box box = whiteBox(e.file, w, h);
        EXPECT_EQ(w, 800);
        EXPECT_EQ(h, 600);
        EXPECT_GE(box.left, 320) << e.file;
        EXPECT_LE(box.left, 328) << e.file;  // a glyph's left bearing; unselected would be 350
        // The box spans all the white in the frame, so a second white entry would stretch it out
        // of the band. The bands, 450 to 477 and 480 to 507, don't overlap, so neither frame can
        // pass for the other.
        EXPECT_GE(box.top, e.top) << e.file;
        EXPECT_LE(box.bottom, e.top + 27) << e.file;
    }
}

TEST(ReplayShot, RelativeShotPathsAreRelativeToWhereTheToolRuns) {
    const std::string s = script("one.txt", "1\n");
    const std::string here = testfiles::scratchPath("cwd");
    std::filesystem::create_directories(here);
    std::string out, err;
    ASSERT_EQ(
        testfiles::run("cd " + here + " && " + OLVEND_REPLAY + " --assets " + emptyAssets() + " --shot 1=rel.png " + s,
                       out, err),
        0)
        << err;
    EXPECT_TRUE(std::filesystem::exists(here + "/rel.png"));
    // The assets folder is the other place a relative path could have been resolved against.
    EXPECT_FALSE(std::filesystem::exists(emptyAssets() + "/rel.png"));
}

TEST(ReplayShot, DrawingOffscreenLeavesTheTraceUnchanged) {
    const std::string s = script("walk.txt", "1\n1 Return\n3 Left\n1 X\n2\n1 Escape\n1\n");
    std::string plain, rendered, shot, err;
    const std::string base = std::string(OLVEND_REPLAY) + " --trace --assets " + emptyAssets() + " ";
    ASSERT_EQ(testfiles::run(base + s, plain, err), 0) << err;
    ASSERT_EQ(testfiles::run(base + "--render " + s, rendered, err), 0) << err;
    ASSERT_EQ(testfiles::run(base + "--shot 2=" + testfiles::scratchPath("t.png") + " " + s, shot, err), 0) << err;
    // Three empty traces would also be equal, so the plain one must first have some content.
    EXPECT_GT(plain.size(), 100u);
    EXPECT_EQ(rendered, plain);
    EXPECT_EQ(shot, plain);
}

TEST(ReplayShot, RenderPrintsWhatAFrameCostOnStderrOnly) {
    const std::string s = script("two.txt", "2\n");
    std::string out, err;
    ASSERT_EQ(testfiles::run(std::string(OLVEND_REPLAY) + " --render --assets " + emptyAssets() + " " + s, out, err), 0)
        << err;
    EXPECT_EQ(out, "{\"end\":\"closed\",\"frames\":2}\n");
    // Only the fixed start of the line is compared, since the time measured differs from run to
    // run.
    EXPECT_NE(err.find("render: 2 frames, mean "), std::string::npos) << err;
}

// Status 2 goes with a command line that is refused, 1 with a run that starts but can't deliver
// the shot. saying is a piece of the expected message, not all of it.
struct BadUse {
    const char* args;
    int status;
    const char* saying;
};

// GoogleTest finds this by argument type and shows the options in place of the struct's raw bytes.
void PrintTo(const BadUse& c, std::ostream* os) { *os << c.args; }

class ReplayShotUse : public ::testing::TestWithParam<BadUse> {};

TEST_P(ReplayShotUse, ExitsWithAStatusAndAReason) {
    // One frame only, so the case asking for frame 5 runs out of script first.
    const std::string s = script("short.txt", "1\n");
    std::string out;
    // args goes in unquoted, so one case can hold several options. The script's path comes right
    // after it, so it is the next word after a bare --shot. The cd keeps relative shot names
    // inside the scratch folder.
    const int status = testfiles::run("cd " + testfiles::scratchDir() + " && " + OLVEND_REPLAY + " --assets " +
                                          emptyAssets() + " " + GetParam().args + " " + s,
                                      out, true);
    EXPECT_EQ(status, GetParam().status) << out;
    EXPECT_NE(out.find(GetParam().saying), std::string::npos) << out;
}

INSTANTIATE_TEST_SUITE_P(Cases, ReplayShotUse,
                         ::testing::Values(BadUse{"--shot 0=a.png", 2, "N >= 1"},
                                           BadUse{"--shot a.png", 2, "N=FILE.png"},
                                           BadUse{"--shot 3=", 2, "N=FILE.png"}, BadUse{"--shot -1=a.png", 2, "N >= 1"},
                                           BadUse{"--shot", 2, "--shot needs"},
                                           BadUse{"--pacing --render", 2, "cannot be combined"},
                                           BadUse{"--shot 5=late.png", 1, "ended before frame 5"},
                                           BadUse{"--shot 1=/nonexistent-dir/x.png", 1, "cannot save"}));

}  // namespace

namespace {

// A picture of one colour, saved as PNG.
void solidPng(const std::string& path, Uint8 r, Uint8 g, Uint8 b) {
    // IMG_SavePNG doesn't create folders, and img/de is new in a fresh pack.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 32, SDL_PIXELFORMAT_RGB888);
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, r, g, b));
    // ASSERT_EQ needs a function returning void, and a failure here leaves only this helper, not
    // the test calling it.
    ASSERT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(surface);
}

// The colour of a shot's pixel, as 0xRRGGBB.
Uint32 pixelAt(const std::string& path, int x, int y) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    // No real pixel can equal this value, because the mask below clears the top byte.
    if (loaded == nullptr) return 0xffffffffu;
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
    SDL_FreeSurface(loaded);
    // The top byte is unused in RGB888, so it is masked off before colours are compared.
    const Uint32 pixel =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(rgb->pixels) + y * rgb->pitch)[x] & 0xffffff;
    SDL_FreeSurface(rgb);
    return pixel;
}

}  // namespace

// A picture with words painted in it has a variant per language
// (img/CODE/NAME): the player of that language sees it where the game loads
// img/NAME, another sees img/NAME, and a pack without the variant draws its
// one picture in every language.
TEST(ReplayShot, EachLanguageSeesItsVariantOfAPicture) {
    const std::string pack = testfiles::scratchPath("variant-pack");
    // A variant left by an earlier run would change what a language sees, so the pack is built
    // from nothing.
    std::filesystem::remove_all(pack);
    solidPng(pack + "/img/howtoplay.png", 200, 0, 0);
    solidPng(pack + "/img/de/howtoplay.png", 0, 0, 200);
    const struct {
        const char* language;
        Uint32 expected;
    } cases[] = {{"de", 0x0000c8}, {"ja", 0xc80000}, {"fr", 0xc80000}};
    for (const auto& c : cases) {
        const std::string shot = testfiles::scratchPath(std::string("howtoplay-") + c.language + ".png");
        std::string out, err;
        // Frame 8 of menus.txt has to show howtoplay.png, so a change to the start of that script
        // can break this test. The single quotes keep a source path with spaces in one piece.
        const int status =
            testfiles::run(std::string(OLVEND_REPLAY) + " --lang " + c.language + " --assets " + pack +
                               " --shot 8=" + shot + " '" + OLVEND_SOURCE_DIR + "/tests/scripts/menus.txt'",
                           out, err);
        ASSERT_EQ(status, 0) << err;
        EXPECT_EQ(pixelAt(shot, 5, 595), c.expected) << c.language;  // a corner no text reaches
    }
}
