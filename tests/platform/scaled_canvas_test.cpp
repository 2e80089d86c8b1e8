// The picture drawn for an output of another size than its own (a resized
// window, full screen, a HiDPI display), on the offscreen face given that
// size: scaled to fit and centred between black bars, images smooth at a
// fractional scale and sharp at a whole one, texts rasterised at the scaled
// size, and the same pixels whether the canvas started at that size or was
// fitted to it afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "platform/backend.h"
#include "platform/kit.h"
#include "platform/offscreen/offscreen.h"
#include "platform/sdl/canvas.h"
#include "test_files.h"

namespace {

using testfiles::Kind;
using testfiles::makeImage;

// The offscreen face on a surface of outputWidth x outputHeight, behind the kit.
class Scaled {
public:
    Scaled(int outputWidth, int outputHeight) {
        out.useOutputSize(outputWidth, outputHeight);
        platform::attach(nullptr, &out);
        started = DxLib_Init() == 0;
        SetDrawScreen(DX_SCREEN_BACK);
        ClearDrawScreen();
    }
    ~Scaled() {
        DxLib_End();
        platform::detach();
    }
    platform::OffscreenOutput out;
    bool started = false;
};

unsigned grey(unsigned rgb) { return ((rgb >> 16 & 0xff) + (rgb >> 8 & 0xff) + (rgb & 0xff)) / 3; }

struct FitCase {
    int width, height;
    SDL_Rect picture;  // where the 800x600 picture lands
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.width << "x" << c.height; }

class Fit : public testing::TestWithParam<FitCase> {};

TEST_P(Fit, ThePictureIsScaledToFitAndCentredBetweenBlackBars) {
    const FitCase& c = GetParam();
    Scaled scaled(c.width, c.height);
    ASSERT_TRUE(scaled.started);
    const SDL_Rect picture = scaled.out.canvas().picture();
    EXPECT_EQ(picture.x, c.picture.x);
    EXPECT_EQ(picture.y, c.picture.y);
    EXPECT_EQ(picture.w, c.picture.w);
    EXPECT_EQ(picture.h, c.picture.h);

    // A backdrop over the whole picture, and a sprite hanging off its
    // bottom-right corner, which must not spill into the bars.
    const std::string backdrop =
        makeImage("fit-backdrop.png", Kind::PngOpaque, 800, 600, [](int, int) { return 0x3060a0u; });
    const std::string sprite = makeImage("fit-sprite.png", Kind::PngOpaque, 40, 40, [](int, int) { return 0xffffffu; });
    const int backdropHandle = LoadGraph(backdrop.c_str());
    const int spriteHandle = LoadGraph(sprite.c_str());
    DrawGraph(0, 0, backdropHandle, 0);
    DrawGraph(780, 580, spriteHandle, 0);
    platform::OffscreenOutput& out = scaled.out;
    const int right = picture.x + picture.w - 1;
    const int bottom = picture.y + picture.h - 1;
    EXPECT_EQ(out.pixel(picture.x, picture.y), 0x3060a0u);
    EXPECT_EQ(out.pixel(picture.x + picture.w / 2, picture.y + picture.h / 2), 0x3060a0u);
    EXPECT_EQ(out.pixel(right, bottom), 0xffffffu);
    if (picture.x > 0) {
        EXPECT_EQ(out.pixel(picture.x - 1, picture.y), 0u) << "left bar";
        EXPECT_EQ(out.pixel(right + 1, bottom), 0u) << "right bar, beside the sprite";
    }
    if (picture.y > 0) {
        EXPECT_EQ(out.pixel(picture.x, picture.y - 1), 0u) << "top bar";
        EXPECT_EQ(out.pixel(right, bottom + 1), 0u) << "bottom bar, under the sprite";
    }
}

INSTANTIATE_TEST_SUITE_P(Outputs, Fit,
                         testing::Values(FitCase{800, 600, {0, 0, 800, 600}},
                                         FitCase{1920, 1080, {240, 0, 1440, 1080}},  // 1.8
                                         FitCase{1000, 900, {0, 75, 1000, 750}},     // 1.25
                                         FitCase{1600, 1200, {0, 0, 1600, 1200}},    // 2
                                         FitCase{2160, 1700, {0, 40, 2160, 1620}},   // 2.7
                                         FitCase{400, 400, {0, 50, 400, 300}}),      // 0.5
                         [](const testing::TestParamInfo<FitCase>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// One-pixel white lines on black, one every 7 pixels, in a backdrop (larger
// than a sprite: drawn without blending, its black is black). Nearest
// sampling at 1.8 would make some 1 pixel wide and others 2; filtered, each
// line keeps its weight (1.8 pixels' worth of white in every row) and they
// all look alike. At 2, each line is exactly 2 pixels of pure white.
TEST(ScaledImages, FractionalScaleKeepsLinesEvenWholeScaleKeepsThemSharp) {
    const std::string lines = makeImage("lines.png", Kind::PngOpaque, 700, 100,
                                        [](int x, int) { return x % 7 == 3 ? 0xffffffu : 0x000000u; });
    for (const double scale : {1.8, 2.0}) {
        SCOPED_TRACE(scale);
        Scaled scaled(static_cast<int>(800 * scale), static_cast<int>(600 * scale));
        ASSERT_TRUE(scaled.started);
        DrawGraph(0, 0, LoadGraph(lines.c_str()), 0);
        const int y = static_cast<int>(5 * scale);
        for (int line = 0; line < 10; ++line) {
            const int from = static_cast<int>(std::floor((line * 7 + 1) * scale));
            const int to = static_cast<int>(std::ceil((line * 7 + 6) * scale));
            double weight = 0;
            int pure = 0;
            int partial = 0;
            for (int x = from; x < to; ++x) {
                const unsigned g = grey(scaled.out.pixel(x, y));
                weight += g / 255.0;
                pure += g == 255 ? 1 : 0;
                partial += g > 0 && g < 255 ? 1 : 0;
            }
            EXPECT_NEAR(weight, scale, 0.1) << "line " << line;
            if (scale == 2.0) {
                EXPECT_EQ(pure, 2) << "line " << line;
                EXPECT_EQ(partial, 0) << "line " << line;
            } else {
                EXPECT_GT(partial, 0) << "line " << line << " is not filtered";
            }
        }
    }
}

// A see-through sprite standing on a floor, at fractional scales: where its
// edge is filtered into partly see-through pixels, each is a mix of the
// sprite's colour and the floor's, never darker than both (its clear
// pixels, black, must not bleed into the mix as a dark fringe). Placed off
// the tenth pixels, so that at 1.8 its edges fall between output pixels.
TEST(ScaledImages, ASpritesFilteredEdgeIsNoDarkerThanSpriteAndFloor) {
    constexpr unsigned kFloor = 0xc0c0c0u;
    constexpr unsigned kSprite = 0xe0d0b0u;
    const std::string floor = makeImage("edge-floor.png", Kind::PngOpaque, 800, 600, [](int, int) { return kFloor; });
    const std::string sprite = makeImage("edge-sprite.png", Kind::PngAlpha, 40, 40, [](int x, int y) {
        const bool inside = x >= 10 && x < 30 && y >= 10 && y < 30;
        return inside ? 0xff000000u | kSprite : 0x00000000u;
    });
    for (const double scale : {1.8, 1.25, 2.7}) {
        SCOPED_TRACE(scale);
        Scaled scaled(static_cast<int>(800 * scale), static_cast<int>(600 * scale));
        ASSERT_TRUE(scaled.started);
        DrawGraph(0, 0, LoadGraph(floor.c_str()), 0);
        DrawGraph(101, 101, LoadGraph(sprite.c_str()), 1);
        int mixed = 0;
        int dark = 0;
        const int from = static_cast<int>(100 * scale);
        const int to = static_cast<int>(std::ceil(140 * scale));
        for (int y = from; y < to; ++y) {
            for (int x = from; x < to; ++x) {
                const unsigned shown = scaled.out.pixel(x, y);
                if (shown != kFloor && shown != kSprite) ++mixed;
                for (const int shift : {0, 8, 16}) {
                    const unsigned lowest = std::min(kFloor >> shift & 0xffu, kSprite >> shift & 0xffu);
                    // Two steps of slack for rounding in the blend.
                    if ((shown >> shift & 0xffu) + 2 < lowest) {
                        ++dark;
                        break;
                    }
                }
            }
        }
        EXPECT_GT(mixed, 0) << "the edge is not filtered";
        EXPECT_EQ(dark, 0) << "pixels darker than both the sprite and the floor";
    }
}

// The text of a scaled picture is rasterised at the scaled size: at 1.8 it
// is the same text drawn with 50-pixel cells, unscaled, at the scaled place.
TEST(ScaledText, IsTheTextDrawnAtTheScaledSize) {
    constexpr const char* kLine = "今日はもう寝ようか。";
    Scaled scaled(1920, 1080);
    ASSERT_TRUE(scaled.started);
    SetFontSize(28);
    ChangeFontType(2);
    ASSERT_TRUE(scaled.out.canvas().hasFont()) << "a Japanese font must be installed (fonts-ipafont-gothic)";
    EXPECT_EQ(scaled.out.canvas().fontHeight(), 50);
    DrawString(100, 200, kLine, GetColor(255, 255, 255));

    platform::OffscreenOutput direct;
    direct.configure(1920, 1080, "");
    ASSERT_TRUE(direct.init());
    direct.setFontSize(50);
    direct.setFontType(2);
    direct.clear();
    direct.drawText(240 + 180, 360, kLine, 0xffffffu);

    int ink = 0;
    int off = 0;
    for (int y = 350; y < 420; ++y) {
        for (int x = 400; x < 940; ++x) {
            const unsigned a = grey(scaled.out.pixel(x, y));
            const unsigned b = grey(direct.pixel(x, y));
            ink += b > 0 ? 1 : 0;
            off += std::abs(static_cast<int>(a) - static_cast<int>(b)) > 8 ? 1 : 0;
        }
    }
    EXPECT_GT(ink, 2000);
    EXPECT_EQ(off, 0) << off << " of the text's pixels differ from the text drawn at 50 pixels";
}

// A window's canvas starts at one size and is fitted to others as the window
// changes: after remakeAtScale, it draws what a canvas started at the new
// size draws. Before it, the images and texts made at the old scale are
// stretched to the new one, nothing made anew.
TEST(Refit, RemadeAtTheNewScaleDrawsAsACanvasStartedThere) {
    const std::string image = makeImage("refit.png", Kind::PngAlpha, 60, 40, [](int x, int y) {
        return ((x / 5 + y / 5) % 2 != 0 ? 0xffff8000u : 0x802040c0u);
    });
    struct Target {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_RGB888);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
        platform::Canvas canvas;
        ~Target() {
            canvas.stop();
            SDL_DestroyRenderer(renderer);
            SDL_FreeSurface(surface);
        }
        void draw(int handle) {
            canvas.clear();
            canvas.drawImage(30, 40, handle, true, false);
            canvas.drawImage(130, 40, handle, true, true);
            canvas.drawText(50, 300, "プレイ\n操作方法", 0xffffffu);
            canvas.finish();
            SDL_RenderFlush(renderer);
        }
    };
    Target refitted;
    Target fresh;
    ASSERT_NE(refitted.renderer, nullptr);
    ASSERT_NE(fresh.renderer, nullptr);
    for (Target* target : {&refitted, &fresh}) {
        target->canvas.start(target->renderer, 800, 600);
        target->canvas.setFontSize(28);
        target->canvas.setFontType(2);
        ASSERT_TRUE(target->canvas.hasFont());
    }
    refitted.canvas.fitTo(800, 600);  // as a window opened at the picture's size
    const int refittedImage = refitted.canvas.loadImage(image.c_str());
    refitted.canvas.prepareText("プレイ\n操作方法", 0xffffffu);
    refitted.canvas.fitTo(1920, 1080);
    EXPECT_FALSE(refitted.canvas.atScale());
    EXPECT_EQ(refitted.canvas.fontHeight(), 28) << "nothing made anew before remakeAtScale";
    refitted.canvas.remakeAtScale();
    EXPECT_TRUE(refitted.canvas.atScale());
    EXPECT_EQ(refitted.canvas.fontHeight(), 50);

    const int freshImage = fresh.canvas.loadImage(image.c_str());  // started at 1920x1080
    refitted.draw(refittedImage);
    fresh.draw(freshImage);
    int differ = 0;
    for (int y = 0; y < 1080; ++y) {
        const auto* a = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(refitted.surface->pixels) +
                                                        y * refitted.surface->pitch);
        const auto* b = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(fresh.surface->pixels) +
                                                        y * fresh.surface->pitch);
        for (int x = 0; x < 1920; ++x) differ += (a[x] & 0xffffffu) != (b[x] & 0xffffffu) ? 1 : 0;
    }
    EXPECT_EQ(differ, 0);
}

}  // namespace

namespace {

// An image whose file is gone when the scale changes keeps being drawn, from
// the textures it had, stretched to the new scale.
TEST(Refit, AnImageWhoseFileIsGoneIsStretchedNotLost) {
    const std::string path = makeImage("gone.png", Kind::PngOpaque, 20, 20, [](int, int) { return 0x20c040u; });
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    {
        platform::Canvas canvas;
        canvas.start(renderer, 800, 600);
        canvas.fitTo(800, 600);
        const int image = canvas.loadImage(path.c_str());
        ASSERT_GE(image, 0);
        ASSERT_EQ(std::remove(path.c_str()), 0);
        canvas.fitTo(1920, 1080);
        canvas.remakeAtScale();
        canvas.clear();
        canvas.drawImage(100, 100, image, false, false);
        canvas.finish();
        SDL_RenderFlush(renderer);
        auto pixel = [&](int x, int y) {
            return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch)[x] &
                   0xffffffu;
        };
        // 20 pixels at 1.8 from (180, 180) of the picture, 240 to the right.
        EXPECT_EQ(pixel(240 + 180 + 18, 180 + 18), 0x20c040u);
        EXPECT_EQ(pixel(240 + 180 + 34, 180 + 34), 0x20c040u);
        EXPECT_EQ(pixel(240 + 180 + 37, 180 + 37), 0u);
        canvas.stop();
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

}  // namespace

namespace {

// Draws `handle` at the picture's top-left on a 1600x1200 software target
// and says the colour there.
unsigned drawnAt2x(platform::Canvas& canvas, SDL_Renderer* renderer, SDL_Surface* surface, int handle) {
    canvas.clear();
    canvas.drawImage(0, 0, handle, false, false);
    canvas.finish();
    SDL_RenderFlush(renderer);
    return *static_cast<const Uint32*>(surface->pixels) & 0xffffffu;
}

// After a change of scale, an image is read again from the new density's
// set when it is next drawn, not at the change itself, and once: a picture
// the screen does not draw costs nothing at the new scale until it does.
// Seen through the 2x files, changed between the drawings.
TEST(Refit, AnImageIsReadAgainWhenNextDrawnAndOnce) {
    const std::string pack = testfiles::scratchPath("refit-pack");
    for (const char* folder : {"/img", "/img@2x"}) std::filesystem::create_directories(pack + folder);
    auto paint = [&](const std::string& path, int size, unsigned colour) {
        const std::string made =
            makeImage("refit-made.png", Kind::PngOpaque, size, size, [&](int, int) { return colour; });
        ASSERT_EQ(std::rename(made.c_str(), (pack + "/" + path).c_str()), 0);
    };
    paint("img/a.png", 20, 0x102030u);
    paint("img/b.png", 20, 0x405060u);
    paint("img@2x/a.png", 40, 0x112233u);
    paint("img@2x/b.png", 40, 0x445566u);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1600, 1200, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(pack);  // the pictures' paths are the pack's, img/NAME
    {
        platform::Canvas canvas;
        canvas.start(renderer, 800, 600);
        canvas.fitTo(800, 600);  // a window opened at the picture's size
        const int a = canvas.loadImage("img/a.png");
        const int b = canvas.loadImage("img/b.png");
        canvas.fitTo(1600, 1200);
        canvas.remakeAtScale();
        EXPECT_EQ(drawnAt2x(canvas, renderer, surface, a), 0x112233u) << "a, drawn after the change, at 2x";
        paint("img@2x/b.png", 40, 0x778899u);
        EXPECT_EQ(drawnAt2x(canvas, renderer, surface, b), 0x778899u) << "b, read when first drawn";
        paint("img@2x/a.png", 40, 0xaabbccu);
        EXPECT_EQ(drawnAt2x(canvas, renderer, surface, a), 0x112233u) << "a, not read again at each drawing";
        canvas.stop();
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    std::filesystem::current_path(before);
}

}  // namespace
