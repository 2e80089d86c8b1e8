// Music without a sound card: every test here runs on a machine with no
// audio device, as CI has none. The dummy driver stands in for a device.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/sdl/music.h"
#include "platform/sdl/music_fade.h"
#include "test_files.h"

namespace {

int lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// Calls settle() as the game's frames do until `done` holds; false if it
// has not after a few seconds. The dummy driver mixes in real time, so a
// fade takes its milliseconds here too.
bool settleUntil(platform::Music& music, const std::function<bool()>& done) {
    for (int i = 0; i < 600; ++i) {
        music.settle();
        if (done()) return true;
        SDL_Delay(5);
    }
    return false;
}

std::string gamesMusic(const char* name) { return std::string(OLVEND_SOURCE_DIR) + "/assets/mp3/" + name; }

bool present(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return false;
    std::fclose(f);
    return true;
}

// The fade itself, on samples: 1000 frames a second makes the 20 ms fade 20
// frames long.
std::vector<Sint16> faded(platform::MusicFade& fade, int frames, int channels, Sint16 level, int chunk) {
    std::vector<Sint16> samples(static_cast<std::size_t>(frames * channels), level);
    for (int at = 0; at < frames; at += chunk) {
        const int n = std::min(chunk, frames - at);
        fade.apply(reinterpret_cast<Uint8*>(samples.data() + at * channels), n * channels * static_cast<int>(sizeof(Sint16)));
    }
    return samples;
}

TEST(MusicFade, FadesOutInAStraightRampThenStaysSilentWhicheverTheBufferSize) {
    for (const int chunk : {1, 7, 64}) {
        platform::MusicFade fade;
        fade.setFormat(1000, 2);
        EXPECT_TRUE(faded(fade, 10, 2, 10000, chunk) == std::vector<Sint16>(20, 10000)) << "untouched before a fade";
        fade.fadeOut(true);
        EXPECT_FALSE(fade.silent());
        const std::vector<Sint16> out = faded(fade, 40, 2, 10000, chunk);
        for (int frame = 0; frame < 40; ++frame) {
            const int expected = frame < 20 ? 10000 * (19 - frame) / 20 : 0;
            EXPECT_NEAR(out[static_cast<std::size_t>(frame * 2)], expected, 2) << "frame " << frame << " chunk " << chunk;
            EXPECT_EQ(out[static_cast<std::size_t>(frame * 2)], out[static_cast<std::size_t>(frame * 2 + 1)]);
        }
        EXPECT_TRUE(fade.silent());
        // And back up the same way.
        fade.fadeOut(false);
        EXPECT_FALSE(fade.silent());
        const std::vector<Sint16> in = faded(fade, 40, 2, -10000, chunk);
        for (int frame = 0; frame < 40; ++frame) {
            const int expected = frame < 20 ? -10000 * (frame + 1) / 20 : -10000;
            EXPECT_NEAR(in[static_cast<std::size_t>(frame * 2)], expected, 2) << "frame " << frame << " chunk " << chunk;
        }
    }
}

TEST(MusicFade, SilenceIsOnlyReportedForTheLatestFadeOnceMixed) {
    platform::MusicFade fade;
    fade.setFormat(1000, 1);
    fade.fadeOut(true);
    faded(fade, 30, 1, 1000, 30);
    EXPECT_TRUE(fade.silent());
    // Asked up and down again before the audio thread ran: not yet known.
    fade.fadeOut(false);
    fade.fadeOut(true);
    EXPECT_FALSE(fade.silent());
    EXPECT_TRUE(faded(fade, 5, 1, 1000, 5) == std::vector<Sint16>(5, 0));
    EXPECT_TRUE(fade.silent());
    // A fade turned back halfway rises again from where it was.
    fade.fadeOut(false);
    faded(fade, 10, 1, 1000, 10);
    fade.fadeOut(true);
    const std::vector<Sint16> down = faded(fade, 12, 1, 1000, 12);
    EXPECT_NEAR(down[0], 450, 2);
    EXPECT_EQ(down[11], 0);
}

TEST(MusicFade, WithoutADeviceFormatNothingIsTouchedAndSilenceIsAtOnce) {
    platform::MusicFade fade;
    fade.fadeOut(true);
    EXPECT_TRUE(fade.silent());
    EXPECT_TRUE(faded(fade, 8, 2, 1234, 8) == std::vector<Sint16>(16, 1234));
}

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
    // A new piece ends the old (after its fade), whether or not it then opens.
    music.play(testfiles::scratchPath("gone.mp3").c_str(), 3);
    EXPECT_TRUE(settleUntil(music, [] { return Mix_PlayingMusic() == 0; }));
    music.play(title.c_str(), 3);
    music.stop();
    EXPECT_TRUE(settleUntil(music, [] { return Mix_PlayingMusic() == 0; }));
    EXPECT_STREQ(music.playing(), "");
    music.close();
}

// From the title to the room: the title fades out and only then does the
// room start, with nothing waiting on either side.
TEST_F(AudioDriver, ANewPieceStartsWhenTheOldHasFadedOut) {
    const std::string title = gamesMusic("title.mp3");
    const std::string room = gamesMusic("play.mp3");
    if (!present(title) || !present(room)) GTEST_SKIP() << "no generated assets";
    use("dummy");
    platform::Music music;
    if (!music.open()) GTEST_SKIP() << "SDL's dummy audio driver is not available";
    music.play(title.c_str(), 3);
    EXPECT_EQ(music.playing(), title) << "nothing to fade: it starts at once";
    EXPECT_FALSE(music.fading());
    music.play(room.c_str(), 3);
    EXPECT_TRUE(music.fading());
    EXPECT_EQ(music.playing(), title) << "the title goes on while it fades";
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    ASSERT_TRUE(settleUntil(music, [&] { return !music.fading(); }));
    EXPECT_EQ(music.playing(), room);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    // Asked for twice during one fade: the last one plays.
    music.play(title.c_str(), 3);
    music.play(room.c_str(), 3);
    ASSERT_TRUE(settleUntil(music, [&] { return !music.fading(); }));
    EXPECT_EQ(music.playing(), room);
    // Stopped with the same fade.
    music.stop();
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    ASSERT_TRUE(settleUntil(music, [&] { return !music.fading(); }));
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    // Stopped during a switch: nothing starts after the fade.
    music.play(title.c_str(), 3);
    music.play(room.c_str(), 3);
    music.stop();
    ASSERT_TRUE(settleUntil(music, [&] { return !music.fading(); }));
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_STREQ(music.playing(), "");
    music.close();
}

// Muted, the pieces go on and change as asked, unheard; unmuted, they are
// heard again. Muting before the device is open holds once it is.
TEST_F(AudioDriver, MutedMusicGoesOnPlayingAndChanging) {
    const std::string title = gamesMusic("title.mp3");
    const std::string room = gamesMusic("play.mp3");
    if (!present(title) || !present(room)) GTEST_SKIP() << "no generated assets";
    use("dummy");
    platform::Music music;
    music.mute(true);
    if (!music.open()) GTEST_SKIP() << "SDL's dummy audio driver is not available";
    EXPECT_TRUE(music.muted());
    music.play(title.c_str(), 3);
    music.play(room.c_str(), 3);
    ASSERT_TRUE(settleUntil(music, [&] { return !music.fading(); }));
    EXPECT_EQ(music.playing(), room);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_PausedMusic(), 0);
    music.mute(false);
    EXPECT_FALSE(music.muted());
    EXPECT_EQ(Mix_PlayingMusic(), 1);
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
