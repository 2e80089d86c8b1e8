// What the offscreen face draws, read back pixel by pixel. The kit
// operations are called as the game calls them, so the dispatch is covered
// too; the window face draws with the same code on another renderer.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <ostream>

#include <cstdlib>
#include <string>

#include "platform/backend.h"
#include "platform/kit.h"
#include "platform/offscreen/offscreen.h"
#include "platform/problems.h"
#include "test_files.h"

namespace {

using testfiles::Kind;
using testfiles::makeImage;

// Colours are packed 0xRRGGBB with the top byte zero, the form out.pixel() gives back, so they can
// be compared with EXPECT_EQ directly.
constexpr unsigned kBlue = 0x0000ffu;
constexpr unsigned kRed = 0xff0000u;
constexpr unsigned kGreen = 0x00c800u;

// The starting values are inverted on purpose: the first pixel found replaces all four through min
// and max. While nothing has been found, right stays at -1, and that is what empty() tests. Since
// the edges are inclusive, a 10 pixel wide image drawn at x 50 gives left 50 and right 59.
struct Box {
    int left = 100000, top = 100000, right = -1, bottom = -1;  // inclusive
    bool empty() const { return right < 0; }
};

// Base of the image and text tests. gtest builds a new fixture for each test, so images, cached
// texts and pixels in out do not carry over from one test to the next.
class Offscreen : public ::testing::Test {
protected:
    // The output is attached before DxLib_Init, and TearDown undoes the two in reverse order. out
    // is a member, so it is still alive when detach() runs.
    void SetUp() override {
        platform::attach(nullptr, &out);
        ASSERT_EQ(DxLib_Init(), 0);
        SetDrawScreen(DX_SCREEN_BACK);
        ClearDrawScreen();
    }
    void TearDown() override {
        DxLib_End();
        platform::detach();
    }

    // A 100x100 backdrop of one colour, drawn opaque at (0, 0).
    void drawBackdrop(unsigned rgb) {
        // The colour is part of the file name (kBlue gives backdrop255.png), so backdrops of two
        // colours do not overwrite each other's file.
        const std::string path = makeImage("backdrop" + std::to_string(rgb) + ".png", Kind::PngOpaque, 100, 100,
                                           [&](int, int) { return rgb; });
        const int backdrop = LoadGraph(path.c_str());
        ASSERT_GE(backdrop, 0);
        DrawGraph(0, 0, backdrop, 0);
    }

    // Pixels in [x0, x1) x [y0, y1) that are not black.
    Box inkBox(int x0, int y0, int x1, int y1) {
        Box box;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                // Ink means anything but pure black, so text drawn in black, or a black part of an
                // image, does not count. These helpers therefore suit a cleared screen and not one
                // with a backdrop.
                if (out.pixel(x, y) == 0) continue;
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
        }
        return box;
    }

    // Number of non-black pixels in the same half-open range as inkBox. It tells apart shapes
    // whose boxes could be alike.
    int inkCount(int x0, int y0, int x1, int y1) {
        int count = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) count += out.pixel(x, y) != 0 ? 1 : 0;
        }
        return count;
    }

    bool allBlack() { return inkBox(0, 0, 800, 600).empty(); }

    platform::OffscreenOutput out;
};

// One 8-bit channel of a packed colour: shift 16 is red, 8 green and 0 blue, so channel(0x80007f,
// 16) is 0x80.
unsigned channel(unsigned rgb, int shift) { return (rgb >> shift) & 0xff; }

::testing::AssertionResult near(unsigned actual, unsigned expected, unsigned tolerance) {
    // Channels are compared one at a time because the packed numbers mislead: 0x000100 and
    // 0x0000ff differ by 1 as integers, yet their blue differs by 255.
    for (int shift : {16, 8, 0}) {
        // Both sides are made signed before subtracting; an unsigned difference would wrap to a
        // huge value whenever actual is the smaller.
        const int d = static_cast<int>(channel(actual, shift)) - static_cast<int>(channel(expected, shift));
        if (std::abs(d) > static_cast<int>(tolerance)) {
            return ::testing::AssertionFailure() << std::hex << "0x" << actual << " is not near 0x" << expected;
        }
    }
    return ::testing::AssertionSuccess();
}

TEST_F(Offscreen, TransparentSpriteIsBlendedOverTheBackdrop) {
    // Columns 0-3 opaque red, 4-5 red at half alpha, 6-9 fully transparent
    // (green underneath, which must not show).
    const std::string sprite = makeImage("sprite.png", Kind::PngAlpha, 10, 10, [](int x, int) {
        // Pixels of a PngAlpha image are given as 0xAARRGGBB, so 0x80ff0000 is red at alpha 128
        // and 0x0000ff00 is green at alpha 0.
        if (x < 4) return 0xffff0000u;
        if (x < 6) return 0x80ff0000u;
        return 0x0000ff00u;
    });
    drawBackdrop(kBlue);
    const int handle = LoadGraph(sprite.c_str());
    ASSERT_GE(handle, 0);
    DrawGraph(20, 30, handle, 1);

    // The sprite covers x 20 to 29 and y 30 to 39. These two points are the first and last opaque
    // red ones, columns 0 and 3 in rows 0 and 9.
    EXPECT_EQ(out.pixel(20, 30), kRed);
    EXPECT_EQ(out.pixel(23, 39), kRed);
    // Alpha 128 of 255 leaves 128 (0x80) of the red and lets 127 (0x7f) of the blue through. The
    // tolerance of 2 allows for rounding in the blend.
    EXPECT_TRUE(near(out.pixel(24, 35), 0x80007fu, 2));  // half red over blue
    EXPECT_EQ(out.pixel(26, 30), kBlue);
    EXPECT_EQ(out.pixel(29, 39), kBlue);
    EXPECT_EQ(out.pixel(19, 30), kBlue);  // unscaled: nothing outside 10x10
    EXPECT_EQ(out.pixel(20, 40), kBlue);
}

TEST_F(Offscreen, FlagZeroDrawsEveryPixelOpaqueAlphaIgnored) {
    const std::string sprite = makeImage("sprite0.png", Kind::PngAlpha, 10, 10, [](int x, int) {
        return x < 5 ? 0xffff0000u : 0x0000ff00u;  // right half transparent green
    });
    drawBackdrop(kBlue);
    const int handle = LoadGraph(sprite.c_str());
    DrawGraph(20, 30, handle, 0);
    EXPECT_EQ(out.pixel(20, 30), kRed);
    // x 27 is column 7, whose alpha is 0. With flag 0 the green stored under that alpha must
    // appear, not the blue backdrop.
    EXPECT_EQ(out.pixel(27, 33), 0x00ff00u);
}

struct KeyCase {
    int transFlag;
    unsigned expectedAtBlack;  // where the image is black
};

// gtest finds this by overload and uses it to name the parameter in its output; without it the
// struct would be printed as raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << "flag " << c.transFlag; }

class ColourKey : public Offscreen, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ColourKey, BlackOfAnImageWithoutAlphaIsTransparentOnlyWithFlagOne) {
    const std::string path =
        makeImage("keyed.png", Kind::PngOpaque, 10, 10, [](int x, int) { return x < 5 ? 0x000000u : kGreen; });
    SDL_Surface* check = IMG_Load(path.c_str());
    ASSERT_NE(check, nullptr);
    // Guards the premise of the test: if the file had an alpha channel, the result would say
    // nothing about how black is treated in an image without one.
    ASSERT_EQ(check->format->Amask, 0u) << "the test image must have no alpha channel";
    SDL_FreeSurface(check);

    drawBackdrop(kBlue);
    const int handle = LoadGraph(path.c_str());
    ASSERT_GE(handle, 0);
    DrawGraph(40, 40, handle, GetParam().transFlag);
    EXPECT_EQ(out.pixel(40, 40), GetParam().expectedAtBlack);
    // x 44 is column 4, the last black one, and x 45 below is column 5, the first green one, so
    // the edge of the key is checked to the pixel.
    EXPECT_EQ(out.pixel(44, 49), GetParam().expectedAtBlack);
    EXPECT_EQ(out.pixel(45, 40), kGreen);
    EXPECT_EQ(out.pixel(49, 49), kGreen);
}

// With flag 1 the black half lets the blue backdrop through; with flag 0 it is drawn as black over
// it.
INSTANTIATE_TEST_SUITE_P(Flags, ColourKey, ::testing::Values(KeyCase{1, kBlue}, KeyCase{0, 0x000000u}));

TEST_F(Offscreen, JpegHasNoAlphaSoBlackIsItsKeyToo) {
    // JPEG codes 8x8 blocks, so an edge at column 8 falls between two blocks and the black half is
    // not smeared by the white one. Black has to survive the compression for the key to match it.
    const std::string path =
        makeImage("keyed.jpg", Kind::Jpeg, 16, 16, [](int x, int) { return x < 8 ? 0x000000u : 0xffffffu; });
    drawBackdrop(kBlue);
    const int handle = LoadGraph(path.c_str());
    ASSERT_GE(handle, 0);
    DrawGraph(0, 0, handle, 1);
    EXPECT_EQ(out.pixel(1, 1), kBlue);
    EXPECT_TRUE(near(out.pixel(14, 14), 0xffffffu, 8));
}

// The image is 10 wide and drawn at x 50, so column 0 lands on 50 when drawn plainly and on 50 + 9
// = 59 when mirrored.
struct MirrorCase {
    bool turned;
    int redColumn;  // where the image's column 0 lands
};

void PrintTo(const MirrorCase& c, std::ostream* os) { *os << (c.turned ? "DrawTurnGraph" : "DrawGraph"); }

class Mirror : public Offscreen, public ::testing::WithParamInterface<MirrorCase> {};

TEST_P(Mirror, TurnGraphMirrorsLeftToRightOverTheSameRectangle) {
    const std::string path =
        makeImage("arrow.png", Kind::PngAlpha, 10, 4, [](int x, int) { return x == 0 ? 0xffff0000u : 0xff00ff00u; });
    const int handle = LoadGraph(path.c_str());
    ASSERT_GE(handle, 0);
    if (GetParam().turned) {
        DrawTurnGraph(50, 60, handle, 1);
    } else {
        DrawGraph(50, 60, handle, 1);
    }
    for (int x = 50; x < 60; ++x) {
        EXPECT_EQ(out.pixel(x, 61), x == GetParam().redColumn ? kRed : 0x00ff00u) << "x " << x;
    }
    // Both colours of the image count as ink, so this box is the whole rectangle drawn. It must be
    // the same in both cases: mirroring may not shift it by a pixel.
    const Box box = inkBox(0, 0, 800, 600);
    EXPECT_EQ(box.left, 50);
    EXPECT_EQ(box.right, 59);
    EXPECT_EQ(box.top, 60);
    EXPECT_EQ(box.bottom, 63);
}

INSTANTIATE_TEST_SUITE_P(Both, Mirror, ::testing::Values(MirrorCase{false, 50}, MirrorCase{true, 59}));

TEST_F(Offscreen, InvalidHandlesDrawNothing) {
    const std::string path = makeImage("white.png", Kind::PngOpaque, 4, 4, [](int, int) { return 0xffffffu; });
    const int valid = LoadGraph(path.c_str());
    ASSERT_GE(valid, 0);
    // Covers the -1 of a failed load, another negative, the number just past the one image loaded
    // here, and one far beyond. The loaded image is white, so drawing it by mistake would leave
    // ink.
    for (int handle : {-1, valid + 1, 1000, -2}) {
        DrawGraph(0, 0, handle, 0);
        DrawGraph(10, 10, handle, 1);
        DrawTurnGraph(20, 20, handle, 1);
    }
    EXPECT_TRUE(allBlack());
}

struct BadFile {
    const char* name;
    std::vector<unsigned char> bytes;  // empty: no file at all
    const char* saying;                // part of the message
};

void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }

class BadImage : public Offscreen, public ::testing::WithParamInterface<BadFile> {};

std::vector<unsigned char> pngHeader(unsigned w, unsigned h) {
    std::vector<unsigned char> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (unsigned v : {w, h}) {
        // PNG integers are big-endian, high byte first: 70000 is 0x00011170 and becomes 00 01 11
        // 70.
        for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<unsigned char>(v >> s));
    }
    for (unsigned char c : {8, 6, 0, 0, 0, 0, 0, 0, 0}) b.push_back(c);  // depth, colour type, ..., a (wrong) CRC
    return b;
}

TEST_P(BadImage, GivesMinusOneAndOneLineNamingTheFile) {
    const std::string path = testfiles::scratchPath(GetParam().name);
    if (!GetParam().bytes.empty()) testfiles::writeBytes(path, GetParam().bytes);
    // Declared before LoadGraph so that it is listening when the problem is reported.
    platform::ProblemLog heard;
    const int handle = LoadGraph(path.c_str());
    EXPECT_EQ(handle, -1);
    ASSERT_EQ(heard.lines().size(), 1u) << heard.text();
    EXPECT_NE(heard.lines()[0].find(path), std::string::npos) << heard.text();
    EXPECT_NE(heard.lines()[0].find(GetParam().saying), std::string::npos) << heard.text();
    // A game that does not check the handle will draw with -1, which must leave the screen
    // untouched.
    DrawGraph(0, 0, handle, 0);
    EXPECT_TRUE(allBlack());
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadImage,
    ::testing::Values(BadFile{"missing.png", {}, "cannot load image"},
                      BadFile{"text.png", {'h', 'e', 'l', 'l', 'o', '\n'}, "cannot load image"},
                      BadFile{"broken.png", pngHeader(16, 16), "cannot load image"},
                      BadFile{"broken.jpg", {0xff, 0xd8, 0xff, 0xe0, 0, 4, 'x', 'y', 0x12, 0x34}, "cannot load image"},
                      BadFile{"huge.png", pngHeader(100000, 100000), "100000x100000"},
                      BadFile{"tall.png", pngHeader(16, 70000), "16x70000"}),
    [](const ::testing::TestParamInfo<BadFile>& info) {
        std::string name = info.param.name;
        for (char& c : name) {
            // gtest accepts only letters, digits and underscores in a parameter's test name, so
            // missing.png becomes missing_png.
            if (c == '.') c = '_';
        }
        return name;
    });

// Text: IPAGothic 28 pixels high, (x, y) the top-left of the first cell.
class Text : public Offscreen {
protected:
    void SetUp() override {
        // The base set-up comes first, because the font calls need the library initialised and the
        // output attached.
        Offscreen::SetUp();
        SetFontSize(28);
        ChangeFontType(2);
        ASSERT_TRUE(out.canvas().hasFont()) << "a Japanese font must be installed (fonts-ipafont-gothic)";
    }
};

TEST_F(Text, CellHeightIsTheFontSize) { EXPECT_EQ(out.canvas().fontHeight(), 28); }

TEST_F(Text, GlyphsSitInTheCellAtXY) {
    DrawString(100, 200, "漢字", GetColor(255, 255, 255));
    const Box box = inkBox(0, 0, 800, 600);
    ASSERT_FALSE(box.empty());
    // Inside the two full-width cells (56x28) that start at (100, 200)...
    EXPECT_GE(box.left, 100);
    EXPECT_GE(box.top, 200);
    EXPECT_LE(box.right, 100 + 56 - 1);
    EXPECT_LE(box.bottom, 200 + 28 - 1);
    // ...and filling most of them, so the cell really starts there.
    EXPECT_LE(box.left, 100 + 4);
    EXPECT_LE(box.top, 200 + 6);
    EXPECT_GE(box.right, 100 + 56 - 6);
    EXPECT_GE(box.bottom, 200 + 28 - 8);
}

TEST_F(Text, AntiAliasedInTheColourGiven) {
    DrawString(10, 10, "あ", GetColor(200, 0, 0));
    int full = 0;
    int partial = 0;
    for (int y = 10; y < 38; ++y) {
        for (int x = 10; x < 38; ++x) {
            const unsigned p = out.pixel(x, y);
            // White is not used here because a tint would not show in it. Red text on black must
            // leave green and blue at zero, and red between 0 and the 200 asked for, according to
            // how much of the pixel the glyph covers.
            EXPECT_EQ(p & 0x00ffffu, 0u) << "only red at " << x << "," << y;
            const unsigned red = p >> 16;
            EXPECT_LE(red, 200u);
            if (red == 200) ++full;
            if (red > 0 && red < 200) ++partial;
        }
    }
    EXPECT_GT(full, 20);
    EXPECT_GT(partial, 10) << "edges are blended";
}

// The face is drawn semi-bold: a vertical stroke, two pixels wide in the
// regular face at this size, is three pixels of full ink.
TEST_F(Text, StrokesAreSemiBold) {
    DrawString(10, 10, "l|", GetColor(255, 255, 255));
    // Half-width characters take 14 pixels, so l has the cell from x 10 and the bar the one from x
    // 24.
    for (const int left : {10, 24}) {
        const int y = 10 + 14;  // halfway down the cell
        int full = 0;
        // Only pixels of at least 0xc0 (192 of 255) count as full ink, which leaves out the
        // fainter blended pixels at the sides of the stroke.
        for (int x = left; x < left + 14; ++x) full += (out.pixel(x, y) & 0xff) >= 0xc0 ? 1 : 0;
        EXPECT_EQ(full, 3) << "the stroke in the cell at x " << left;
    }
}

// However heavy, every glyph stays in its own cell: 28 pixels for a
// full-width character, 14 for a half-width one.
TEST_F(Text, BoldGlyphsStayInTheirCells) {
    struct Glyph {
        const char* text;
        int width;
    };
    for (const Glyph& g : {Glyph{"ー", 28}, Glyph{"一", 28}, Glyph{"調", 28}, Glyph{"Ｗ", 28}, Glyph{"＿", 28},
                           Glyph{"W", 14}, Glyph{"M", 14}, Glyph{"m", 14}, Glyph{"j", 14}}) {
        // inkBox scans the whole screen, so the previous glyph must be gone before the next is
        // measured.
        ClearDrawScreen();
        DrawString(100, 100, g.text, GetColor(255, 255, 255));
        const Box box = inkBox(0, 0, 800, 600);
        ASSERT_FALSE(box.empty()) << g.text;
        EXPECT_GE(box.left, 100) << g.text;
        EXPECT_LE(box.right, 100 + g.width - 1) << g.text;
        EXPECT_GE(box.top, 100) << g.text;
        EXPECT_LE(box.bottom, 100 + 28 - 1) << g.text;
    }
}

TEST_F(Text, NewlineStartsTheNextLineAtX29PixelsLower) {
    // Same glyph on both lines: their boxes must be the same, 29 px apart.
    DrawString(300, 100, "漢\n漢\n\n漢", GetColor(255, 255, 255));
    // The bands are 29 pixels high, one for each line: 100, 129, 158 and 187. They begin 10 pixels
    // left of the text, so a line that started too far left would change the box.
    const Box first = inkBox(290, 100, 400, 129);
    const Box second = inkBox(290, 129, 400, 158);
    const Box fourth = inkBox(290, 187, 400, 216);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(second.top - first.top, 29);
    EXPECT_EQ(second.left, first.left);
    EXPECT_EQ(second.right, first.right);
    EXPECT_TRUE(inkBox(290, 158, 400, 187).empty()) << "the empty third line";
    EXPECT_EQ(fourth.top - first.top, 3 * 29);
    EXPECT_EQ(fourth.left, first.left);
}

TEST_F(Text, FormatStringDrawsAsDrawStringDoes) {
    DrawFormatString(50, 50, GetColor(255, 255, 255), "残り%d", 3);
    const Box formatted = inkBox(0, 0, 800, 600);
    // Both texts are drawn at the same place, so the first must be cleared or the second box would
    // take in its ink.
    ClearDrawScreen();
    DrawString(50, 50, "残り3", GetColor(255, 255, 255));
    const Box plain = inkBox(0, 0, 800, 600);
    EXPECT_EQ(formatted.left, plain.left);
    EXPECT_EQ(formatted.right, plain.right);
    EXPECT_EQ(formatted.top, plain.top);
    EXPECT_EQ(formatted.bottom, plain.bottom);
}

TEST_F(Text, RasterisedOncePerTextAndColourThenReused) {
    const unsigned white = GetColor(255, 255, 255);
    for (int frame = 0; frame < 3; ++frame) {
        DrawString(0, 0, "プレイ", white);
        DrawString(0, 30, "プレイ", GetColor(0, 0, 0));
    }
    // Six draws of one text in two colours make two entries: the colour is part of what identifies
    // a cached text, and later frames add nothing.
    EXPECT_EQ(out.canvas().cachedTexts(), 2u);
    // DrawFormatString reuses one buffer: the cache goes by content, so a
    // new content is a new text and an old one is found again.
    DrawFormatString(0, 60, white, "%s", "A");
    DrawFormatString(0, 90, white, "%s", "B");
    DrawFormatString(0, 120, white, "%s", "A");
    // A and B add one entry each to the two above; the second A finds the first one again.
    EXPECT_EQ(out.canvas().cachedTexts(), 4u);
    const int a = inkCount(0, 60, 40, 89);
    const int b = inkCount(0, 90, 40, 119);
    const int a2 = inkCount(0, 120, 40, 149);
    EXPECT_GT(a, 0);
    EXPECT_GT(b, 0);
    // If the cache went by the address of the shared buffer, B would come out as A. Differing ink
    // counts rule that out, and the equal counts below show that the reused A is the right one.
    EXPECT_NE(a, b) << "A and B drew the same";
    EXPECT_EQ(a, a2);
}

TEST_F(Text, PrepareTextRasterisesWithoutDrawing) {
    platform::prepareText("以上！説明終わり！", GetColor(255, 255, 255));
    EXPECT_EQ(out.canvas().cachedTexts(), 1u);
    EXPECT_TRUE(allBlack());
    DrawString(0, 0, "以上！説明終わり！", GetColor(255, 255, 255));
    // Still one entry: the draw used what prepareText had made, since text and colour are the
    // same.
    EXPECT_EQ(out.canvas().cachedTexts(), 1u);
    EXPECT_FALSE(allBlack());
}

TEST_F(Text, EmptyTextDrawsNothing) {
    DrawString(0, 0, "", GetColor(255, 255, 255));
    DrawString(0, 0, "\n\n", GetColor(255, 255, 255));
    EXPECT_TRUE(allBlack());
}

// Uses no fixture, because the library is shut down in the middle of the test and the saved file
// is then read back on its own.
TEST(OffscreenFrame, ClearFillsBlackAndSaveWritesAnImageOfTheSurface) {
    platform::OffscreenOutput out;
    platform::attach(nullptr, &out);
    ASSERT_EQ(DxLib_Init(), 0);
    const std::string path = makeImage("red.png", Kind::PngOpaque, 800, 600, [](int, int) { return kRed; });
    DrawGraph(0, 0, LoadGraph(path.c_str()), 0);
    ScreenFlip();
    const std::string shot = testfiles::scratchPath("shot.png");
    // Saved before the clear, so the file must hold the red frame although the surface is black
    // afterwards.
    ASSERT_TRUE(out.save(shot.c_str()));
    ClearDrawScreen();
    EXPECT_EQ(out.pixel(400, 300), 0u);
    DxLib_End();
    platform::detach();

    SDL_Surface* saved = IMG_Load(shot.c_str());
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->w, 800);
    EXPECT_EQ(saved->h, 600);
    Uint8 r = 0, g = 0, b = 0;
    // The loaded file may have another pixel layout. This format takes 32 bits a pixel, which the
    // Uint32 indexing below relies on.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(saved, SDL_PIXELFORMAT_RGB888, 0);
    // pitch is in bytes, so it is divided by 4 to count pixels: with a pitch of 3200, the point
    // (400, 300) is at index 300 * 3200 / 4 + 400 = 240400.
    SDL_GetRGB(static_cast<Uint32*>(rgb->pixels)[300 * rgb->pitch / 4 + 400], rgb->format, &r, &g, &b);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 0);
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(saved);
}

}  // namespace

namespace {

TEST(OffscreenNoFont, OneLineThenTextDrawsNothingAndImagesStillDo) {
    struct Case {
        const char* what;
        std::string file;
    };
    const std::string notAFont = testfiles::scratchPath("not-a-font.ttf");
    testfiles::writeText(notAFont, "this is no font");
    // A path where no font exists and a file that is not a font must end the same way. Each round
    // has its own output and log, so the single line is counted afresh.
    for (const Case& c : {Case{"missing", testfiles::scratchPath("no-such-font.ttf")}, Case{"broken", notAFont}}) {
        platform::OffscreenOutput out;
        // The font file is chosen before DxLib_Init, so the output knows it by the time the
        // library starts.
        out.useFontFile(c.file);
        platform::attach(nullptr, &out);
        platform::ProblemLog heard;
        ASSERT_EQ(DxLib_Init(), 0) << c.what;
        SetFontSize(28);
        ChangeFontType(2);
        DrawString(10, 10, "プレイ", GetColor(255, 255, 255));
        DrawFormatString(10, 50, GetColor(255, 255, 255), "%s", "操作方法");
        // Two texts are drawn but one line is expected: the problem is reported once, not again at
        // every draw.
        EXPECT_EQ(heard.lines().size(), 1u) << c.what << ": " << heard.text();
        EXPECT_TRUE(heard.has(c.file)) << heard.text();
        for (int y = 0; y < 100; ++y) {
            // ASSERT stops at the first stray pixel; EXPECT could print up to 20000 failures. The
            // area holds both texts, whose 28 pixel cells start at y 10 and y 50.
            for (int x = 0; x < 200; ++x) ASSERT_EQ(out.pixel(x, y), 0u) << c.what << " drew text at " << x << "," << y;
        }
        const std::string image = makeImage("after-font.png", Kind::PngOpaque, 4, 4, [](int, int) { return kRed; });
        DrawGraph(0, 0, LoadGraph(image.c_str()), 0);
        EXPECT_EQ(out.pixel(1, 1), kRed) << c.what;
        DxLib_End();
        platform::detach();
    }
}

}  // namespace
