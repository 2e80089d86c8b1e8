// A text of several lines in a face whose lines are taller than the game's
// line advance (Noto Sans CJK, Korean and Chinese): each line's lowest ink
// reaches into the next line's rows, and must survive it being laid below.
#include <SDL.h>
#include <gtest/gtest.h>

#include "language/language_choice.h"
#include "language/translation.h"
#include "platform/sdl/text_raster.h"

namespace {

struct Case {
    const char* language;
    const char* line;
};

class TallLines : public ::testing::TestWithParam<Case> {};

Uint32 pixelAt(SDL_Surface* surface, int x, int y) {
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch)[x];
}

TEST_P(TallLines, TheNextLineWipesOutNoInkOfTheOneAbove) {
    lang::setLanguage(*lang::languageNamed(GetParam().language));
    platform::TextRaster raster;
    raster.start("");
    raster.setCellHeight(28);
    raster.setAntialiased(true);
    ASSERT_TRUE(raster.hasFont());
    const std::string line = GetParam().line;
    SDL_Surface* alone = raster.rasterise(line.c_str(), 0xffffff, 29, 1.0);
    SDL_Surface* both = raster.rasterise((line + "\n" + line).c_str(), 0xffffff, 29, 1.0);
    ASSERT_NE(alone, nullptr);
    ASSERT_NE(both, nullptr);
    // Every inked pixel of the line alone is at least as inked in the
    // first line of the two.
    int lost = 0;
    int inked = 0;
    for (int y = 0; y < alone->h && y < both->h; ++y) {
        for (int x = 0; x < alone->w; ++x) {
            const Uint32 alpha = pixelAt(alone, x, y) >> 24;
            if (alpha == 0) continue;
            ++inked;
            if ((pixelAt(both, x, y) >> 24) < alpha) ++lost;
        }
    }
    EXPECT_GT(inked, 0);
    EXPECT_EQ(lost, 0) << "of " << inked << " inked pixels";
    SDL_FreeSurface(alone);
    SDL_FreeSurface(both);
    lang::setLanguage(lang::kJapanese);
}

INSTANTIATE_TEST_SUITE_P(Faces, TallLines,
                         ::testing::Values(Case{"ko", "조사하고 싶은 물건 앞에서 누르면"},
                                           Case{"zh_CN", "调查想看的东西"}, Case{"en", "Walk, jump, pray: gjpqy"},
                                           Case{"ja", "調べたい物の前で"}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.language); });

}  // namespace
