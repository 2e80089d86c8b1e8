// Music without a sound card: every test here runs on a machine with no
// audio device, as CI has none. The dummy driver stands in for a device.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/problems.h"
#include "platform/sdl/music.h"
#include "platform/sdl/music_fade.h"
#include "test_files.h"

namespace {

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
        fade.apply(reinterpret_cast<Uint8*>(samples.data() + at * channels),
                   n * channels * static_cast<int>(sizeof(Sint16)));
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
            EXPECT_NEAR(out[static_cast<std::size_t>(frame * 2)], expected, 2)
                << "frame " << frame << " chunk " << chunk;
            EXPECT_EQ(out[static_cast<std::size_t>(frame * 2)], out[static_cast<std::size_t>(frame * 2 + 1)]);
        }
        EXPECT_TRUE(fade.silent());
        // And back up the same way.
        fade.fadeOut(false);
        EXPECT_FALSE(fade.silent());
        const std::vector<Sint16> in = faded(fade, 40, 2, -10000, chunk);
        for (int frame = 0; frame < 40; ++frame) {
            const int expected = frame < 20 ? -10000 * (frame + 1) / 20 : -10000;
            EXPECT_NEAR(in[static_cast<std::size_t>(frame * 2)], expected, 2)
                << "frame " << frame << " chunk " << chunk;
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

// Without a device, one line says so, whether the device is opened first or
// by the first piece asked for; a missing file is still named, and nothing
// else is said.
TEST_F(AudioDriver, NoDeviceIsOneLineThenSilence) {
    use("no-such-driver");
    for (const bool openedFirst : {true, false}) {
        platform::Music music;
        platform::ProblemLog heard;
        if (openedFirst) {
            EXPECT_FALSE(music.open());
        }
        music.play(testfiles::scratchPath("x.txt").c_str(), 3);  // a missing file is still named
        testfiles::writeText(testfiles::scratchPath("present.mp3"), "not really music");
        music.play(testfiles::scratchPath("present.mp3").c_str(), 3);  // silent: nothing to say
        music.pause(true);
        music.pause(false);
        music.settle();
        music.stop();
        music.close();
        EXPECT_EQ(heard.lines().size(), 2u) << heard.text();
        EXPECT_TRUE(heard.has("no audio device")) << heard.text();
        EXPECT_TRUE(heard.has("x.txt")) << heard.text();
        EXPECT_FALSE(music.audible());
    }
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
                          Case{broken, "cannot play music"}, Case{empty, "the file is empty"}}) {
        platform::ProblemLog heard;
        music.play(c.path.c_str(), 3);
        ASSERT_EQ(heard.lines().size(), 1u) << heard.text();
        EXPECT_NE(heard.lines()[0].find(c.path), std::string::npos) << heard.text();
        EXPECT_NE(heard.lines()[0].find(c.saying), std::string::npos) << heard.text();
        EXPECT_EQ(Mix_PlayingMusic(), 0);
    }
    music.close();
}

// The game's own pieces through the dummy driver; skipped where the assets
// have not been generated, or the driver is missing.
class GamesMusic : public AudioDriver {
protected:
    void SetUp() override {
        if (!present(title) || !present(room)) GTEST_SKIP() << "no generated assets";
        use("dummy");
        if (muteFirst) music.mute(true);
        if (!music.open()) GTEST_SKIP() << "SDL's dummy audio driver is not available";
    }
    void TearDown() override {
        music.close();
        AudioDriver::TearDown();
    }

    const std::string title = gamesMusic("title.mp3");
    const std::string room = gamesMusic("play.mp3");
    bool muteFirst = false;
    platform::Music music;
};

TEST_F(GamesMusic, LoopsPausesAndStops) {
    music.play(title.c_str(), 3);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    music.pause(true);
    EXPECT_EQ(Mix_PausedMusic(), 1);
    music.pause(false);
    EXPECT_EQ(Mix_PausedMusic(), 0);
    // A new piece ends the old (after its fade), whether or not it then opens.
    {
        platform::ProblemLog heard;
        music.play(testfiles::scratchPath("gone.mp3").c_str(), 3);
        EXPECT_TRUE(settleUntil(music, [] { return Mix_PlayingMusic() == 0; }));
        ASSERT_EQ(heard.lines().size(), 1u) << heard.text();
        EXPECT_TRUE(heard.has("cannot open music \"" + testfiles::scratchPath("gone.mp3") + "\"")) << heard.text();
    }
    music.play(title.c_str(), 3);
    music.stop();
    EXPECT_TRUE(settleUntil(music, [] { return Mix_PlayingMusic() == 0; }));
    EXPECT_STREQ(music.playing(), "");
}

// From the title to the room: the title fades out and only then does the
// room start, with nothing waiting on either side.
TEST_F(GamesMusic, ANewPieceStartsWhenTheOldHasFadedOut) {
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
}

// The device goes away mid-piece (the sound server restarted): one line,
// silence, a look for a device every two seconds (none the first time,
// quietly), and then the piece the game plays by then, from where the
// game's frames have brought it.
TEST_F(GamesMusic, AfterTheDeviceWentAwayThePieceGoesOnFromWhereItWouldBe) {
    struct Case {
        const char* name;
        std::function<void(platform::Music&, const std::string& title, const std::string& room)> meanwhile;
        const char* expected;       // "title", "room" or "" for silence
        int framesAskedBeforeBack;  // the frames the expected piece has run by its return
    };
    const Case cases[] = {
        {"the same piece", [](platform::Music&, const std::string&, const std::string&) {}, "title", 240},
        {"another piece asked for",
         [](platform::Music& m, const std::string&, const std::string& r) { m.play(r.c_str(), 3); }, "room", 240},
        {"stopped", [](platform::Music& m, const std::string&, const std::string&) { m.stop(); }, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        music.play(title.c_str(), 3);
        ASSERT_TRUE(settleUntil(music, [] { return Mix_GetMusicPosition(nullptr) > 0.5; }));
        const double before = Mix_GetMusicPosition(nullptr);
        platform::ProblemLog heard;
        music.deviceRemoved();
        EXPECT_TRUE(music.lost());
        EXPECT_FALSE(music.audible());
        EXPECT_EQ(Mix_PlayingMusic(), 0);
        c.meanwhile(music, title, room);
        // The first look finds no device.
        use("no-such-driver");
        for (int frame = 0; frame < 120; ++frame) music.settle();
        EXPECT_TRUE(music.lost());
        use("dummy");
        for (int frame = 0; frame < 119; ++frame) music.settle();
        EXPECT_TRUE(music.lost()) << "looked for every frame";
        music.settle();
        ASSERT_FALSE(music.lost());
        EXPECT_TRUE(music.audible());
        ASSERT_EQ(heard.lines().size(), 1u) << heard.text();
        EXPECT_TRUE(heard.has("the audio device went away")) << heard.text();
        if (c.expected[0] == '\0') {
            EXPECT_EQ(Mix_PlayingMusic(), 0);
            EXPECT_STREQ(music.playing(), "");
        } else {
            EXPECT_EQ(music.playing(), std::string(c.expected) == "title" ? title : room);
            EXPECT_EQ(Mix_PlayingMusic(), 1);
            const double expected =
                (std::string(c.expected) == "title" ? before : 0.0) + c.framesAskedBeforeBack / 60.0;
            EXPECT_NEAR(Mix_GetMusicPosition(nullptr), expected, 0.25);
        }
        music.stop();
        ASSERT_TRUE(settleUntil(music, [&] { return !music.fading(); }));
    }
}

// Played once and ended while the device was gone: nothing comes back.
TEST_F(GamesMusic, APiecePlayedOnceThatEndedMeanwhileStaysEnded) {
    music.play(title.c_str(), 1);
    ASSERT_TRUE(settleUntil(music, [] { return Mix_GetMusicPosition(nullptr) > 0.1; }));
    const double length = Mix_MusicDuration(nullptr);
    ASSERT_GT(length, 0.0);
    platform::ProblemLog heard;
    music.deviceRemoved();
    use("no-such-driver");
    for (int frame = 0; frame < static_cast<int>(length * 60.0) + 60; ++frame) music.settle();
    EXPECT_TRUE(music.lost());
    use("dummy");
    for (int frame = 0; frame < 120 && music.lost(); ++frame) music.settle();
    ASSERT_FALSE(music.lost());
    EXPECT_STREQ(music.playing(), "");
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_EQ(heard.lines().size(), 1u) << heard.text();
}

// A loud tone as a WAV file, which SDL2_mixer plays as music as it does MP3.
std::string toneWav(const std::string& name, double hertz) {
    constexpr int kRate = 44100;
    constexpr int kFrames = kRate;  // a second, looped
    std::vector<unsigned char> bytes;
    auto put32 = [&](Uint32 v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    auto put16 = [&](Uint16 v) {
        for (int i = 0; i < 2; ++i) bytes.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    const Uint32 data = kFrames * 4;
    for (char c : std::string("RIFF")) bytes.push_back(static_cast<unsigned char>(c));
    put32(36 + data);
    for (char c : std::string("WAVEfmt ")) bytes.push_back(static_cast<unsigned char>(c));
    put32(16);
    put16(1);  // PCM
    put16(2);
    put32(kRate);
    put32(kRate * 4);
    put16(4);
    put16(16);
    for (char c : std::string("data")) bytes.push_back(static_cast<unsigned char>(c));
    put32(data);
    for (int i = 0; i < kFrames; ++i) {
        const auto v = static_cast<Sint16>(16000.0 * std::sin(2.0 * 3.14159265358979 * hertz * i / kRate));
        put16(static_cast<Uint16>(v));
        put16(static_cast<Uint16>(v));
    }
    const std::string path = testfiles::scratchPath(name);
    testfiles::writeBytes(path, bytes);
    return path;
}

// What the player hears at a change of piece, through SDL's "disk" audio
// driver, which writes the mixed sound to a file: the old piece dies away
// over the fade rather than stopping mid-waveform, some silence, and the
// new one rises the same way.
TEST_F(AudioDriver, TheSoundFadesOutAndInAroundAChangeOfPiece) {
    const std::string heard = testfiles::scratchPath("heard.raw");
    use("disk");
    setenv("SDL_DISKAUDIOFILE", heard.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);  // no need to keep to real time
    const std::string first = toneWav("first.wav", 441.0);
    const std::string second = toneWav("second.wav", 882.0);
    // The disk driver says where it writes, in SDL's log: heard here (not
    // on stderr), and it must be the file read below.
    std::vector<std::string> sdlSaid;
    SDL_LogOutputFunction sdlOutput = nullptr;
    void* sdlOutputData = nullptr;
    SDL_LogGetOutputFunction(&sdlOutput, &sdlOutputData);
    SDL_LogSetOutputFunction([](void* said, int, SDL_LogPriority,
                                const char* line) { static_cast<std::vector<std::string>*>(said)->push_back(line); },
                             &sdlSaid);
    platform::Music music;
    const bool open = music.open();
    SDL_LogSetOutputFunction(sdlOutput, sdlOutputData);
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_DISKAUDIODELAY");
    if (!open) GTEST_SKIP() << "SDL's disk audio driver is not available";
    EXPECT_TRUE(std::any_of(sdlSaid.begin(), sdlSaid.end(),
                            [&](const std::string& line) { return line.find(heard) != std::string::npos; }));
    int rate = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
    ASSERT_EQ(format, AUDIO_S16SYS);
    // What the file holds so far, one channel's samples.
    auto heardSamples = [&] {
        std::ifstream in(heard, std::ios::binary);
        const std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<int> samples(raw.size() / 2 / static_cast<size_t>(channels));
        for (size_t f = 0; f < samples.size(); ++f) {
            Sint16 sample = 0;
            std::memcpy(&sample, raw.data() + f * 2 * static_cast<size_t>(channels), sizeof sample);
            samples[f] = std::abs(static_cast<int>(sample));
        }
        return samples;
    };
    // The first sound, and the gap: the first run of silence after it (each
    // -1 while there is none yet; the gap's end -1 while it lasts).
    struct Heard {
        long start = -1, gapStart = -1, gapEnd = -1;
    };
    auto listen = [](const std::vector<int>& at) {
        Heard got;
        const long frames = static_cast<long>(at.size());
        long f = 0;
        while (f < frames && at[f] == 0) ++f;
        if (f == frames) return got;
        got.start = f;
        for (long run = 0; f < frames; ++f) {
            run = at[f] == 0 ? run + 1 : 0;
            if (run == 64 && got.gapStart < 0) got.gapStart = f - 63;
            if (got.gapStart >= 0 && at[f] != 0) {
                got.gapEnd = f;
                break;
            }
        }
        return got;
    };
    // Whether a fifth of a second has been heard since `mark`, a piece's
    // first sound: the driver writes silence until a piece starts, and on a
    // busy machine a fifth of a second of it can come first.
    auto aFifthSince = [&](long Heard::*mark) {
        const std::vector<int> at = heardSamples();
        const long since = listen(at).*mark;
        return since >= 0 && static_cast<long>(at.size()) - since > rate / 5;
    };
    music.play(first.c_str(), 3);
    ASSERT_TRUE(settleUntil(music, [&] { return aFifthSince(&Heard::start); }))
        << "the first piece never sounded for a fifth of a second";
    music.play(second.c_str(), 3);
    ASSERT_TRUE(settleUntil(music, [&] { return aFifthSince(&Heard::gapEnd); }))
        << "no silence and then the second piece for a fifth of a second";
    music.close();

    const std::vector<int> samples = heardSamples();
    const long frames = static_cast<long>(samples.size());
    // The loudest sample of [from, to) frames.
    auto peak = [&](long from, long to) {
        int loudest = 0;
        for (long f = std::max(0L, from); f < std::min(frames, to); ++f) loudest = std::max(loudest, samples[f]);
        return loudest;
    };
    const Heard got = listen(samples);
    const long gapStart = got.gapStart;
    const long gapEnd = got.gapEnd;
    ASSERT_GE(gapStart, 0) << "no silence between the pieces";
    ASSERT_GE(gapEnd, 0) << "the second piece never sounded";
    const long ms = rate / 1000;
    const long fade = rate * platform::MusicFade::kFadeMilliseconds / 1000;
    EXPECT_GT(peak(gapStart - fade - 5 * ms, gapStart - fade), 15000) << "full before the fade";
    EXPECT_LT(peak(gapStart - ms, gapStart), 16000 / 10) << "the last millisecond is nearly silent";
    EXPECT_GT(peak(gapStart - fade / 2 - ms, gapStart - fade / 2), 16000 * 4 / 10) << "half way down, half the level";
    EXPECT_LT(peak(gapStart - fade / 2 - ms, gapStart - fade / 2), 16000 * 6 / 10);
    EXPECT_LT(peak(gapEnd, gapEnd + ms), 16000 / 10) << "the second piece rises from silence";
    EXPECT_GT(peak(gapEnd + fade, gapEnd + fade + 5 * ms), 15000);
}

// Muted, the pieces go on and change as asked, unheard; unmuted, they are
// heard again. Muting before the device is open holds once it is.
class MutedMusic : public GamesMusic {
protected:
    void SetUp() override {
        muteFirst = true;
        GamesMusic::SetUp();
    }
};

TEST_F(MutedMusic, GoesOnPlayingAndChanging) {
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
}

}  // namespace
