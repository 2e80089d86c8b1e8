// The window makes the texts the game asks to have ready after the frame
// is shown, not before the title: through SDL's dummy video driver.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/sdl/sdl_window.h"

namespace {

TEST(WindowTexts, TextsAskedForAreMadeOnceTheFrameIsShown) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    platform::SdlWindow window;
    ASSERT_TRUE(window.init());
    window.setFontSize(28);
    window.setFontType(2);
    if (!window.canvas().hasFont()) GTEST_SKIP() << "no font on this machine";
    // Many more than one frame's few milliseconds can make.
    for (int i = 0; i < 300; ++i) window.prepareText(("はじめる " + std::to_string(i)).c_str(), 0xffffffu);
    EXPECT_EQ(window.canvas().cachedTexts(), 0u) << "made before the frame was shown";
    window.clear();
    window.present();
    const std::size_t afterOne = window.canvas().cachedTexts();
    EXPECT_GT(afterOne, 0u);
    EXPECT_LT(afterOne, 300u) << "all made in one frame";
    for (int frame = 0; frame < 300 && window.canvas().cachedTexts() < 300; ++frame) {
        window.clear();
        window.present();
    }
    EXPECT_EQ(window.canvas().cachedTexts(), 300u) << "some never made";
    window.shutdown();
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
