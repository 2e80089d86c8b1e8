// The two music loops, synthesised note by note and encoded with lame.
//
// Both pieces are an exact number of 4/4 bars at a tempo whose beat is a
// whole number of samples, so the loop length is exact, and they are written
// as loops: the last bar leads back to the first, every note that rings past
// the end (and the reverb's tail) sounds on over the start, and nothing
// fades. Played again from the start, the end runs straight into it. The
// game's decoder (libmpg123 under SDL2_mixer) is gapless: it cuts the
// encoder's lead-in and padding that lame's header records, so the decoded
// file is exactly the loop. Both are levelled to the same loudness, with
// the encoder's low-pass (which takes about 0.45 LU off) allowed for.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "assets.hpp"
#include "loudness.h"

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

double midiHz(double n) { return 440.0 * std::pow(2.0, (n - 69) / 12.0); }

struct Track {
    std::vector<float> s;
    double beat;  // samples per beat (whole number by choice of tempo)
    explicit Track(int bpm, int bars) : beat(kRate * 60.0 / bpm) { s.assign(size_t(beat * 4 * bars), 0.0f); }
    // A note that rings past the end sounds on over the start of the loop.
    void add(size_t i, double v) { s[i % s.size()] += float(v); }
};

// Electric-piano-like tone: a few harmonics with their own decays, a short
// bright "tine" partial on the attack, and a smooth release.
void epiano(Track& t, double startBeat, double beats, int note, double vel) {
    double f = midiHz(note);
    size_t i0 = size_t(startBeat * t.beat);
    double held = beats * t.beat / kRate, rel = 0.35;
    size_t n = size_t((held + rel) * kRate);
    struct Part {
        double ratio, amp, decay;
    } parts[] = {{1, 1.0, 2.2}, {2, 0.42, 1.1}, {3, 0.16, 0.6}, {4, 0.08, 0.4}, {7.02, 0.06, 0.09}};
    // Higher notes ring shorter.
    double decayScale = std::clamp(1.4 - (note - 60) * 0.02, 0.6, 1.6);
    for (size_t k = 0; k < n; ++k) {
        double tt = double(k) / kRate;
        double env = std::min(1.0, tt / 0.004);
        if (tt > held) env *= std::exp(-(tt - held) / 0.08);
        double v = 0;
        for (auto& p : parts)
            v += p.amp * std::exp(-tt / (p.decay * decayScale)) * std::sin(2 * kPi * f * p.ratio * tt + p.ratio);
        double trem = 1.0 + 0.05 * std::sin(2 * kPi * 4.5 * tt);
        t.add(i0 + k, v * env * vel * trem);
    }
}

// Soft bell for the room theme's melody.
void bell(Track& t, double startBeat, double beats, int note, double vel) {
    double f = midiHz(note);
    size_t i0 = size_t(startBeat * t.beat);
    double held = beats * t.beat / kRate, rel = 0.6;
    size_t n = size_t((held + rel) * kRate);
    struct Part {
        double ratio, amp, decay;
    } parts[] = {{1, 1.0, 1.8}, {2.0, 0.25, 0.9}, {3.01, 0.1, 0.5}, {4.2, 0.05, 0.25}};
    for (size_t k = 0; k < n; ++k) {
        double tt = double(k) / kRate;
        double env = std::min(1.0, tt / 0.008);
        if (tt > held) env *= std::exp(-(tt - held) / 0.15);
        double v = 0;
        for (auto& p : parts) v += p.amp * std::exp(-tt / p.decay) * std::sin(2 * kPi * f * p.ratio * tt);
        t.add(i0 + k, v * env * vel);
    }
}

// Pad: two slightly detuned voices of a mellow harmonic series, slow swell.
void pad(Track& t, double startBeat, double beats, const std::vector<int>& notes, double vel) {
    size_t i0 = size_t(startBeat * t.beat);
    double held = beats * t.beat / kRate, att = 0.9, rel = 0.9;
    size_t n = size_t((held + rel) * kRate);
    for (int note : notes) {
        double f = midiHz(note);
        for (double det : {0.9985, 1.0015}) {
            for (size_t k = 0; k < n; ++k) {
                double tt = double(k) / kRate;
                double env = std::min(1.0, tt / att);
                if (tt > held) env *= std::max(0.0, 1 - (tt - held) / rel);
                env = env * env;
                double v = 0;
                for (int h = 1; h <= 5; ++h) v += std::sin(2 * kPi * f * det * h * tt + h * det) / (h * h);
                t.add(i0 + k, v * env * vel);
            }
        }
    }
}

void bass(Track& t, double startBeat, double beats, int note, double vel) {
    double f = midiHz(note);
    size_t i0 = size_t(startBeat * t.beat);
    double held = beats * t.beat / kRate, rel = 0.12;
    size_t n = size_t((held + rel) * kRate);
    for (size_t k = 0; k < n; ++k) {
        double tt = double(k) / kRate;
        double env = std::min(1.0, tt / 0.01) * (0.65 + 0.35 * std::exp(-tt / 0.3));
        if (tt > held) env *= std::max(0.0, 1 - (tt - held) / rel);
        double v = std::sin(2 * kPi * f * tt) + 0.25 * std::sin(4 * kPi * f * tt) + 0.06 * std::sin(6 * kPi * f * tt);
        t.add(i0 + k, v * env * vel);
    }
}

// Small Schroeder reverb, to put the instruments in one room. The input is
// a loop: the reverb runs over it twice and keeps the second pass, so the
// tail of the end rings on over the start just as it will when played.
std::vector<float> reverb(const std::vector<float>& loop, double wet) {
    const int combLen[] = {1557, 1617, 1491, 1422};
    const int apLen[] = {225, 556};
    std::vector<float> in(loop);
    in.insert(in.end(), loop.begin(), loop.end());
    std::vector<float> out(in.size(), 0.0f);
    for (int c = 0; c < 4; ++c) {
        std::vector<float> buf(combLen[c], 0.0f);
        float lp = 0;
        size_t p = 0;
        for (size_t i = 0; i < in.size(); ++i) {
            float y = buf[p];
            lp = y * 0.7f + lp * 0.3f;  // damping
            buf[p] = in[i] + lp * 0.82f;
            out[i] += y * 0.25f;
            p = (p + 1) % buf.size();
        }
    }
    for (int a = 0; a < 2; ++a) {
        std::vector<float> buf(apLen[a], 0.0f);
        size_t p = 0;
        for (float& v : out) {
            float b = buf[p];
            float y = -v + b;
            buf[p] = v + b * 0.5f;
            v = y;
            p = (p + 1) % buf.size();
        }
    }
    std::vector<float> mixed(loop.size());
    for (size_t i = 0; i < loop.size(); ++i) mixed[i] = float(loop[i] * (1 - wet) + out[loop.size() + i] * wet);
    return mixed;
}

struct Chord {
    int root;                // bass note
    std::vector<int> tones;  // voicing for pad and arpeggio
};

Track titleTheme() {
    // D major, 72 bpm, 16 bars.
    Track t(72, 16);
    std::vector<Chord> prog = {
        {38, {62, 66, 69, 73}}, {47, {59, 62, 66, 69}}, {43, {59, 62, 66, 67}}, {45, {61, 64, 67, 69}},
        {42, {62, 66, 69, 73}}, {40, {59, 62, 64, 67}}, {43, {59, 62, 66, 67}}, {45, {62, 64, 69, 71}},
        {47, {59, 62, 66, 69}}, {42, {61, 64, 66, 69}}, {43, {59, 62, 66, 67}}, {38, {62, 66, 69, 73}},
        {40, {59, 62, 64, 67}}, {45, {61, 64, 67, 69}}, {43, {59, 62, 66, 67}}, {43, {59, 62, 67, 69}},
    };
    for (int bar = 0; bar < 16; ++bar) {
        const Chord& c = prog[bar];
        double b0 = bar * 4.0;
        pad(t, b0, 4.0, c.tones, 0.035);
        bass(t, b0, 2.5, c.root, 0.30);
        bass(t, b0 + 2.5, 1.5, c.root + (bar % 2 ? 7 : 12), 0.22);  // held into the next bar
        // Broken chord in eighths, gently accented on the beat.
        const int order[] = {0, 2, 1, 3, 2, 1, 3, 2};
        for (int e = 0; e < 8; ++e)
            epiano(t, b0 + e * 0.5, 0.5, c.tones[order[e]] - 12 + (e == 3 ? 12 : 0), (e % 2 ? 0.07 : 0.1));
    }
    // Melody: {midi note or 0 for rest, beats}.
    std::vector<std::pair<int, double>> mel = {
        {78, 1.5}, {76, .5}, {74, 1},   {69, 1},  {71, 1.5}, {73, .5}, {74, 1}, {78, 1},   {76, 2},
        {74, 1},   {71, 1},  {73, 3},   {0, 1},   {78, 1.5}, {79, .5}, {81, 1}, {78, 1},   {79, 1.5},
        {78, .5},  {76, 1},  {74, 1},   {71, 1},  {74, 1},   {76, 1},  {78, 1}, {76, 3},   {0, 1},
        {74, 1},   {78, 1},  {83, 1.5}, {81, .5}, {81, 2},   {78, 1},  {73, 1}, {74, 1.5}, {76, .5},
        {78, 1},   {71, 1},  {69, 3},   {0, 1},   {67, 1},   {71, 1},  {76, 1}, {79, 1},   {78, 1.5},
        {76, .5},  {73, 1},  {69, 1},   {71, 2},  {74, 2},   {74, 2},  {0, 2},
    };
    double b = 0;
    for (auto [n, d] : mel) {
        if (n) epiano(t, b, d * 0.95, n, 0.22);
        b += d;
    }
    return t;
}

Track roomTheme() {
    // A minor, 70 bpm, 16 bars; sparse and soft.
    Track t(70, 16);
    std::vector<Chord> prog = {
        {45, {57, 60, 64, 71}}, {41, {57, 60, 64, 65}}, {48, {55, 59, 64, 67}}, {43, {55, 59, 62, 64}},
        {45, {57, 60, 64, 71}}, {41, {57, 60, 64, 65}}, {38, {57, 60, 62, 65}}, {40, {56, 59, 62, 64}},
        {41, {57, 60, 64, 65}}, {43, {55, 59, 62, 67}}, {40, {55, 59, 62, 64}}, {45, {55, 57, 60, 64}},
        {38, {57, 60, 62, 65}}, {43, {55, 59, 62, 65}}, {48, {55, 59, 64, 67}}, {41, {57, 60, 64, 65}},
    };
    for (int bar = 0; bar < 16; ++bar) {
        const Chord& c = prog[bar];
        double b0 = bar * 4.0;
        pad(t, b0, 4.0, c.tones, 0.045);
        bass(t, b0, 4.0, c.root, 0.15);  // held into the next bar
        // Slow broken chord in quarters.
        const int order[] = {0, 2, 3, 1};
        for (int q = 0; q < 4; ++q) epiano(t, b0 + q, 1.0, c.tones[order[q]], q ? 0.05 : 0.055);
    }
    std::vector<std::pair<int, double>> mel = {
        {0, 1},    {76, 1},  {71, 2}, {72, 2}, {69, 2}, {67, 1}, {71, 1}, {76, 2}, {74, 3}, {0, 1},  {0, 1},
        {76, 1},   {79, 1},  {76, 1}, {77, 2}, {76, 1}, {72, 1}, {74, 2}, {69, 2}, {71, 2}, {68, 2}, {69, 1},
        {72, 1},   {77, 2},  {76, 1}, {74, 1}, {71, 2}, {67, 1}, {71, 1}, {74, 1}, {76, 1}, {72, 3}, {0, 1},
        {77, 1.5}, {76, .5}, {74, 1}, {69, 1}, {71, 2}, {74, 2}, {76, 2}, {67, 2}, {69, 2}, {0, 2},
    };
    double b = 0;
    for (auto [n, d] : mel) {
        if (n) bell(t, b, d * 0.9, n + 12, 0.1);
        b += d;
    }
    return t;
}

// Both loops are levelled to this integrated loudness (EBU R128's measure);
// their true peak stays well below -1 dBTP, with room for the encoder.
constexpr double kLoudness = -16.0 + 0.45;
constexpr double kPeakCeiling = -1.5;
// Seconds of the last bar's tail before the first downbeat at the start of the file.
constexpr double kLeadIn = 0.06;

// Samples of the loop's other end that the encoder is given before the start
// and after the end, so that it codes the seam's neighbourhood as the
// continuous music it is (not as sound out of, and into, silence).
constexpr size_t kContext = 1152;

uint16_t crc16(const std::vector<uint8_t>& bytes, size_t count) {
    uint16_t crc = 0;
    for (size_t i = 0; i < count; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0xA001) : uint16_t(crc >> 1);
    }
    return crc;
}

// lame's Info frame records how many samples a gapless decoder drops at the
// start (the encoder's delay) and at the end (padding). Both grow by the
// context added around the loop, so the decoder plays exactly the loop; the
// tag's checksum is written anew.
bool dropContext(const std::string& mp3Path) {
    std::vector<uint8_t> f;
    {
        std::ifstream in(mp3Path, std::ios::binary);
        f.assign(std::istreambuf_iterator<char>(in), {});
    }
    size_t info = 0;
    for (size_t i = 4; i + 4 < std::min<size_t>(f.size(), 64) && !info; ++i)
        if (!std::memcmp(&f[i], "Info", 4) || !std::memcmp(&f[i], "Xing", 4)) info = i;
    const size_t lame = info + 120, delays = info + 141, tagCrc = info + 154;
    if (f.size() < 2 || f[0] != 0xff || !info || f.size() < tagCrc + 2 || std::memcmp(&f[lame], "LAME", 4) ||
        crc16(f, tagCrc) != ((f[tagCrc] << 8) | f[tagCrc + 1])) {
        std::fprintf(stderr, "olvend-assetgen: %s has no LAME header where expected\n", mp3Path.c_str());
        return false;
    }
    size_t delay = (size_t(f[delays]) << 4) | (f[delays + 1] >> 4);
    size_t padding = (size_t(f[delays + 1] & 0x0f) << 8) | f[delays + 2];
    delay += kContext, padding += kContext;
    if (delay > 0xfff || padding > 0xfff) {
        std::fprintf(stderr, "olvend-assetgen: %s: delay %zu or padding %zu too large for the header\n",
                     mp3Path.c_str(), delay, padding);
        return false;
    }
    f[delays] = uint8_t(delay >> 4);
    f[delays + 1] = uint8_t(((delay & 0x0f) << 4) | (padding >> 8));
    f[delays + 2] = uint8_t(padding & 0xff);
    const uint16_t crc = crc16(f, tagCrc);
    f[tagCrc] = uint8_t(crc >> 8), f[tagCrc + 1] = uint8_t(crc & 0xff);
    std::ofstream out(mp3Path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(f.data()), std::streamsize(f.size()));
    return bool(out);
}

bool encode(std::vector<float> s, const std::string& mp3Path) {
    s = reverb(s, 0.28);
    const double gain = std::pow(10.0, (kLoudness - olvend_loudness::integratedLoudness(s, kRate)) / 20);
    for (float& v : s) v = float(v * gain);
    const double peak = olvend_loudness::truePeak(s, true);
    if (peak > kPeakCeiling) {
        std::fprintf(stderr, "olvend-assetgen: %s peaks at %.2f dBTP at %.1f LUFS\n", mp3Path.c_str(), peak, kLoudness);
        return false;
    }
    // The file starts a moment before the first bar, at a rising zero
    // crossing in the last bar's tail: the seam then lies in a calm stretch
    // (not on the downbeat's attack), and the very first play starts from
    // zero, without a click.
    size_t cut = s.size() - size_t(kLeadIn * kRate);
    while (cut > 1 && !(s[cut - 1] < 0 && s[cut] >= 0)) --cut;
    std::rotate(s.begin(), s.begin() + long(cut), s.end());
    std::vector<float> coded(s.end() - long(kContext), s.end());
    coded.insert(coded.end(), s.begin(), s.end());
    coded.insert(coded.end(), s.begin(), s.begin() + long(kContext));
    std::string wavPath = mp3Path + ".tmp.wav";
    {
        std::ofstream f(wavPath, std::ios::binary);
        auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
        uint32_t bytes = uint32_t(coded.size() * 2);
        f.write("RIFF", 4), u32(36 + bytes), f.write("WAVEfmt ", 8);
        u32(16), u16(1), u16(1), u32(kRate), u32(kRate * 2), u16(2), u16(16);
        f.write("data", 4), u32(bytes);
        for (float v : coded) {
            int q = int(std::lround(v * 32767.0));
            u16(uint16_t(int16_t(std::clamp(q, -32767, 32767))));
        }
    }
    auto quote = [](const std::string& p) {
        std::string q = "'";
        for (char ch : p) q += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
        return q + "'";
    };
    std::string cmd = "lame --quiet --noreplaygain -m m -b 80 -q 2 " + quote(wavPath) + " " + quote(mp3Path);
    int rc = std::system(cmd.c_str());
    std::filesystem::remove(wavPath);
    if (rc != 0) {
        std::fprintf(stderr, "olvend-assetgen: lame failed for %s (is lame installed?)\n", mp3Path.c_str());
        return false;
    }
    return dropContext(mp3Path);
}

}  // namespace

bool writeMusic(const std::string& mp3Path, int which) {
    Track t = which == 0 ? titleTheme() : roomTheme();
    return encode(std::move(t.s), mp3Path);
}
