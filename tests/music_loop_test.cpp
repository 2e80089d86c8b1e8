// Both music loops as the game plays them: decoded by libmpg123, the decoder
// SDL2_mixer uses, gapless (the encoder's lead-in and padding cut off, as the
// LAME header says), and played again from the start at the end. The seam
// must not be heard: no step in level or waveform, no silence; and both
// tracks are equally loud by the broadcast loudness measure.
#include <gtest/gtest.h>
#include <mpg123.h>

#include <cmath>
#include <string>
#include <vector>

#include "../tools/assetgen/src/loudness.h"

namespace {

constexpr double kRate = 44100;
const std::string kMusic = std::string(OLVEND_SOURCE_DIR) + "/assets/mp3/";

struct Loop {
    const char* file;
    std::size_t samples;  // 16 bars of 4 beats, a beat a whole number of samples
};
// title: 72 beats a minute; room: 70.
constexpr Loop kLoops[] = {{"title.mp3", 64 * 36750}, {"play.mp3", 64 * 37800}};

std::vector<float> decode(const std::string& path) {
    std::vector<float> samples;
    int error = MPG123_OK;
    mpg123_handle* h = mpg123_new(nullptr, &error);
    if (h == nullptr) {
        ADD_FAILURE() << "mpg123_new: " << mpg123_plain_strerror(error);
        return samples;
    }
    mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0);
    mpg123_format_none(h);
    mpg123_format(h, long(kRate), MPG123_MONO, MPG123_ENC_FLOAT_32);
    if (mpg123_open(h, path.c_str()) != MPG123_OK) {
        ADD_FAILURE() << path << ": " << mpg123_strerror(h);
        mpg123_delete(h);
        return samples;
    }
    std::vector<float> buffer(8192);
    for (;;) {
        std::size_t bytes = 0;
        const int rc =
            mpg123_read(h, reinterpret_cast<unsigned char*>(buffer.data()), buffer.size() * sizeof(float), &bytes);
        samples.insert(samples.end(), buffer.begin(), buffer.begin() + long(bytes / sizeof(float)));
        if (rc == MPG123_DONE) break;
        if (rc != MPG123_OK && rc != MPG123_NEW_FORMAT) {
            ADD_FAILURE() << path << ": " << mpg123_strerror(h);
            break;
        }
    }
    mpg123_close(h);
    mpg123_delete(h);
    return samples;
}

double rmsDb(const std::vector<float>& s, std::size_t begin, std::size_t count) {
    double sum = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double v = s[(begin + i) % s.size()];
        sum += v * v;
    }
    return 10 * std::log10(std::max(sum / double(count), 1e-20));
}

// The longest run, in samples, of 10 ms windows quieter than `floorDb`, going
// round the loop (so a quiet end and a quiet start add up).
std::size_t longestQuiet(const std::vector<float>& s, double floorDb) {
    const std::size_t window = std::size_t(kRate / 100), windows = s.size() / window;
    std::size_t run = 0, longest = 0;
    for (std::size_t w = 0; w < 2 * windows; ++w) {
        // Windows are laid from the end of the loop backwards across the seam.
        const std::size_t begin = (s.size() - (windows - w % windows) * window) % s.size();
        run = rmsDb(s, begin, window) < floorDb ? run + 1 : 0;
        longest = std::max(longest, std::min(run, windows));
    }
    return longest * window;
}

class MusicLoop : public ::testing::TestWithParam<Loop> {
protected:
    static const std::vector<float>& track(const char* file) {
        static std::vector<float> decoded[2];
        const int k = std::string(file) == kLoops[0].file ? 0 : 1;
        if (decoded[k].empty()) decoded[k] = decode(kMusic + file);
        return decoded[k];
    }
};

TEST_P(MusicLoop, DecodesToExactlyItsBarsGapless) {
    // The encoder's lead-in and padding are gone: the loop is exactly 16
    // bars long, so its beat carries on across the seam.
    EXPECT_EQ(track(GetParam().file).size(), GetParam().samples);
}

TEST_P(MusicLoop, RunsFromItsEndIntoItsStartWithoutASeam) {
    const std::vector<float>& s = track(GetParam().file);
    ASSERT_GT(s.size(), std::size_t(kRate));
    const std::size_t ms50 = std::size_t(kRate / 20);
    const double end = rmsDb(s, s.size() - ms50, ms50), start = rmsDb(s, 0, ms50);
    std::printf("%s: last 50 ms %.1f dBFS, first 50 ms %.1f dBFS\n", GetParam().file, end, start);
    EXPECT_NEAR(end, start, 3.0) << "level jumps at the seam";
    EXPECT_GT(end, -45.0) << "the loop ends in silence";
    // The waveform: the step from the last sample to the first is no larger
    // than the steps the music itself takes around it.
    double largestStep = 0;
    for (std::size_t i = s.size() - ms50; i + 1 < s.size(); ++i)
        largestStep = std::max(largestStep, double(std::fabs(s[i + 1] - s[i])));
    for (std::size_t i = 0; i < ms50; ++i) largestStep = std::max(largestStep, double(std::fabs(s[i + 1] - s[i])));
    EXPECT_LE(std::fabs(s.front() - s.back()), largestStep) << "a click at the seam";
    const std::size_t quiet = longestQuiet(s, -45.0);
    std::printf("%s: longest stretch below -45 dBFS %.0f ms\n", GetParam().file, quiet * 1000 / kRate);
    EXPECT_LE(quiet, std::size_t(kRate / 10)) << "a silence of " << quiet * 1000 / kRate << " ms";
}

TEST_P(MusicLoop, LoudAsTheOtherAndNoPeakOverMinusOneDbTp) {
    const std::vector<float>& s = track(GetParam().file);
    const double lufs = olvend_loudness::integratedLoudness(s, kRate);
    const double other = olvend_loudness::integratedLoudness(
        track(GetParam().file == kLoops[0].file ? kLoops[1].file : kLoops[0].file), kRate);
    const double peak = olvend_loudness::truePeak(s, true);
    std::printf("%s: %.2f LUFS, true peak %.2f dBTP\n", GetParam().file, lufs, peak);
    EXPECT_NEAR(lufs, -16.0, 1.0);
    EXPECT_NEAR(lufs, other, 1.0);
    EXPECT_LT(peak, -1.0);
}

INSTANTIATE_TEST_SUITE_P(Music, MusicLoop, ::testing::ValuesIn(kLoops), [](const ::testing::TestParamInfo<Loop>& info) {
    return std::string(info.param.file).substr(0, std::string(info.param.file).find('.'));
});

// The meter itself, on signals whose figures are known: a full-scale 997 Hz
// sine reads -3.01 LUFS; a much quieter stretch is gated out; a sine at a
// quarter of the rate, sampled 45 degrees off its crests, peaks 3 dB above
// its samples.
TEST(LoudnessMeter, ReadsKnownSignals) {
    std::vector<float> sine(std::size_t(kRate * 5));
    for (std::size_t i = 0; i < sine.size(); ++i) sine[i] = float(std::sin(2 * M_PI * 997 * double(i) / kRate));
    EXPECT_NEAR(olvend_loudness::integratedLoudness(sine, kRate), -3.01, 0.05);
    // Followed by as long a stretch 40 dB quieter: ungated that would read
    // -6 LUFS; the relative gate leaves the quiet blocks out (the few blocks
    // that straddle the change still count).
    std::vector<float> gated = sine;
    for (float v : sine) gated.push_back(0.01f * v);
    EXPECT_NEAR(olvend_loudness::integratedLoudness(gated, kRate), -3.01, 0.2);
    std::vector<float> half(sine.size());
    for (std::size_t i = 0; i < half.size(); ++i) half[i] = 0.5f * sine[i];
    EXPECT_NEAR(olvend_loudness::integratedLoudness(half, kRate), -3.01 - 6.02, 0.05);
    std::vector<float> quarter(4096);
    for (std::size_t i = 0; i < quarter.size(); ++i) quarter[i] = float(std::sin(M_PI / 2 * double(i) + M_PI / 4));
    EXPECT_NEAR(olvend_loudness::truePeak(quarter, true), 0.0, 0.2);
    EXPECT_NEAR(20 * std::log10(std::fabs(quarter[0])), -3.01, 0.01);
}

}  // namespace
