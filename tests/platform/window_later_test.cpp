// What the window leaves for the frames after the title: the pictures the
// game loads and the texts it asks to have ready are made once the frame is
// shown, a few a frame, or at once when drawn before their turn. Through
// SDL's dummy video driver.
#include <gtest/gtest.h>

#include <SDL.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dummy_window.h"
#include "platform/problems.h"
#include "platform/sdl/sdl_window.h"
#include "test_files.h"

namespace {

class WindowLater : public DummyWindow {
protected:
    // Frames shown until `done`, at most `most` of them; whether it came.
    template <class Done>
    bool framesUntil(Done done, int most = 300) {
        for (int frame = 0; frame < most && !done(); ++frame) {
            window.clear();
            window.present();
        }
        return done();
    }
};

TEST_F(WindowLater, TextsAskedForAreMadeOnceTheFrameIsShownAFewAFrame) {
    window.setFontSize(28);
    window.setFontType(2);
    if (!window.canvas().hasFont()) GTEST_SKIP() << "no font on this machine";
    // Many more than one frame's few milliseconds can make.
    for (int i = 0; i < 300; ++i) window.prepareText(("はじめる " + std::to_string(i)).c_str(), 0xffffffu);
    EXPECT_EQ(window.canvas().cachedTexts(), 0u) << "made before the frame was shown";
    window.clear();
    window.present();
    EXPECT_GT(window.canvas().cachedTexts(), 0u);
    EXPECT_LT(window.canvas().cachedTexts(), 300u) << "all made in one frame";
    EXPECT_TRUE(framesUntil([&] { return window.canvas().cachedTexts() == 300u; })) << "some never made";
}

TEST_F(WindowLater, PicturesAreReadWhenFirstDrawnOrInTheFramesAfterAndABrokenOneIsToldThen) {
    if (platform::kShowsProblemsBox) GTEST_SKIP() << "read at once where a box tells the start's problems";
    using testfiles::Kind;
    const auto grey = [](int, int) { return 0xff808080; };
    const std::string png = testfiles::makeImage("later.png", Kind::PngOpaque, 64, 48, grey);
    const std::string jpeg = testfiles::makeImage("later.jpg", Kind::Jpeg, 64, 48, grey);
    // A header that reads, the rest cut off: found out only when read.
    std::ifstream whole(png, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(whole)), std::istreambuf_iterator<char>());
    bytes.resize(60);
    const std::string cut = testfiles::scratchPath("later-cut.png");
    testfiles::writeBytes(cut, bytes);
    const std::string garbage = testfiles::scratchPath("later-garbage.png");
    testfiles::writeText(garbage, "not a picture at all");

    platform::ProblemLog heard;
    const int first = window.loadImage(png.c_str());
    const int second = window.loadImage(jpeg.c_str());
    const int broken = window.loadImage(cut.c_str());
    EXPECT_EQ(window.loadImage(garbage.c_str()), -1) << "a file without a picture's header is told at once";
    ASSERT_EQ(heard.lines().size(), 1u) << heard.text();
    EXPECT_TRUE(heard.has(garbage)) << heard.text();
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    ASSERT_GE(broken, 0);
    EXPECT_EQ(window.canvas().waitingImages(), 3u) << "read before the title";

    // Drawn before its turn: read there and then.
    window.clear();
    window.drawImage(0, 0, second, false, false);
    EXPECT_EQ(window.canvas().waitingImages(), 2u);
    EXPECT_TRUE(framesUntil([&] { return window.canvas().waitingImages() == 0u; })) << "some never read";
    ASSERT_EQ(heard.lines().size(), 2u) << heard.text();
    EXPECT_TRUE(heard.has(cut)) << heard.text();
    // The broken one then draws nothing and says nothing more.
    window.clear();
    window.drawImage(0, 0, broken, true, false);
    window.drawImage(0, 0, first, true, true);
    window.present();
    EXPECT_EQ(heard.lines().size(), 2u) << heard.text();
}

}  // namespace
