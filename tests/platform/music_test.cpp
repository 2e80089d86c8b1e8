// Music without a sound card: every test here runs on a machine with no
// audio device, as CI has none. The dummy driver stands in for a device.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>
#include <string>

#include "platform/sdl/music.h"
#include "test_files.h"

namespace {

int lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

class AudioDriver : public ::testing::Test {
protected:
    void use(const char* driver) {
        const char* old = std::getenv("SDL_AUDIODRIVER");
        saved_ = old != nullptr ? old : "";
        hadOld_ = old != nullptr;
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    void TearDown() override {
        if (hadOld_) {
            setenv("SDL_AUDIODRIVER", saved_.c_str(), 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
    }

private:
    std::string saved_;
    bool hadOld_ = false;
};

TEST_F(AudioDriver, NoDeviceIsOneLineAtOpenThenSilence) {
    use("no-such-driver");
    platform::Music music;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(music.open());
    music.play(testfiles::scratchPath("x.txt").c_str(), 3);  // a missing file is still named
    testfiles::writeText(testfiles::scratchPath("present.mp3"), "not really music");
    music.play(testfiles::scratchPath("present.mp3").c_str(), 3);  // silent: nothing to say
    music.pause(true);
    music.pause(false);
    music.stop();
    music.close();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(lines(said), 2) << said;
    EXPECT_NE(said.find("no audio device"), std::string::npos) << said;
    EXPECT_NE(said.find("x.txt"), std::string::npos) << said;
    EXPECT_FALSE(music.audible());
}

TEST_F(AudioDriver, MissingOrBrokenFileIsALineAndSilenceAndEndsWhatPlayed) {
    use("dummy");
    platform::Music music;
    if (!music.open()) GTEST_SKIP() << "SDL's dummy audio driver is not available";
    const std::string broken = testfiles::scratchPath("broken.mp3");
    testfiles::writeText(broken, "this is not an MP3 file at all");
    const std::string empty = testfiles::scratchPath("empty.mp3");
    testfiles::writeText(empty, "");
    struct Case {
        std::string path;
        const char* saying;
    };
    for (const Case& c : {Case{testfiles::scratchPath("missing.mp3"), "cannot open music"},
                          Case{broken, "cannot play music"}, Case{empty, "cannot play music"}}) {
        ::testing::internal::CaptureStderr();
        music.play(c.path.c_str(), 3);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(lines(said), 1) << said;
        EXPECT_NE(said.find(c.path), std::string::npos) << said;
        EXPECT_NE(said.find(c.saying), std::string::npos) << said;
        EXPECT_EQ(Mix_PlayingMusic(), 0);
    }
    music.close();
}

TEST_F(AudioDriver, GamesMusicLoopsPausesAndStops) {
    const std::string title = std::string(OLVEND_SOURCE_DIR) + "/assets/mp3/title.mp3";
    if (std::FILE* f = std::fopen(title.c_str(), "rb")) {
        std::fclose(f);
    } else {
        GTEST_SKIP() << "no generated assets";
    }
    use("dummy");
    platform::Music music;
    if (!music.open()) GTEST_SKIP() << "SDL's dummy audio driver is not available";
    music.play(title.c_str(), 3);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    music.pause(true);
    EXPECT_EQ(Mix_PausedMusic(), 1);
    music.pause(false);
    EXPECT_EQ(Mix_PausedMusic(), 0);
    // A new piece ends the old, whether or not it then opens.
    music.play(testfiles::scratchPath("gone.mp3").c_str(), 3);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    music.play(title.c_str(), 3);
    music.stop();
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    music.close();
}

// Opened beside the game's startup: the line about the missing device comes
// once, when the game next looks (never from the opening thread), and the
// music stays silent.
TEST_F(AudioDriver, NoDeviceInTheBackgroundIsOneLineThenSilence) {
    use("no-such-driver");
    platform::Music music;
    ::testing::internal::CaptureStderr();
    music.openInBackground();
    EXPECT_TRUE(music.opening());
    music.play(testfiles::scratchPath("x.txt").c_str(), 3);  // a missing file is named at once
    testfiles::writeText(testfiles::scratchPath("present.mp3"), "not really music");
    music.play(testfiles::scratchPath("present.mp3").c_str(), 3);  // remembered, then silent
    music.pause(true);
    music.finishOpening();
    EXPECT_FALSE(music.opening());
    music.settle();
    music.pause(false);
    music.stop();
    music.close();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(lines(said), 2) << said;
    EXPECT_NE(said.find("no audio device"), std::string::npos) << said;
    EXPECT_NE(said.find("x.txt"), std::string::npos) << said;
    EXPECT_FALSE(music.audible());
}

TEST_F(AudioDriver, MusicAskedForWhileOpeningStartsOnceOpenAndKeepsItsPause) {
    const std::string title = std::string(OLVEND_SOURCE_DIR) + "/assets/mp3/title.mp3";
    if (std::FILE* f = std::fopen(title.c_str(), "rb")) {
        std::fclose(f);
    } else {
        GTEST_SKIP() << "no generated assets";
    }
    use("dummy");
    {
        platform::Music music;
        music.openInBackground();
        music.play(title.c_str(), 3);
        EXPECT_EQ(Mix_PlayingMusic(), 0);
        music.finishOpening();
        if (!music.audible()) GTEST_SKIP() << "SDL's dummy audio driver is not available";
        EXPECT_EQ(Mix_PlayingMusic(), 1);
        EXPECT_EQ(Mix_PausedMusic(), 0);
        music.close();
    }
    {
        // Asked for, then held (the window went into the background), all
        // before the device was open: it starts held, and resumes.
        platform::Music music;
        music.openInBackground();
        music.play(title.c_str(), 3);
        music.pause(true);
        music.finishOpening();
        EXPECT_EQ(Mix_PlayingMusic(), 1);
        EXPECT_EQ(Mix_PausedMusic(), 1);
        music.pause(false);
        EXPECT_EQ(Mix_PausedMusic(), 0);
        music.close();
    }
    {
        // Asked for and then stopped before the device was open: nothing plays.
        platform::Music music;
        music.openInBackground();
        music.play(title.c_str(), 3);
        music.stop();
        music.finishOpening();
        EXPECT_EQ(Mix_PlayingMusic(), 0);
        music.close();
    }
}

// settle() never waits: until the opening thread has finished it does
// nothing; a close joins the thread wherever it stands.
TEST_F(AudioDriver, ClosingWhileStillOpeningJoinsCleanly) {
    use("dummy");
    for (int i = 0; i < 4; ++i) {
        platform::Music music;
        music.openInBackground();
        music.settle();
        if (i % 2 == 0) music.play(testfiles::scratchPath("gone.mp3").c_str(), 3);
        music.close();
        EXPECT_FALSE(music.opening());
        EXPECT_FALSE(music.audible());
        EXPECT_EQ(Mix_PlayingMusic(), 0);
    }
    // And a plain open afterwards still works.
    platform::Music music;
    music.open();
    music.close();
}

}  // namespace
