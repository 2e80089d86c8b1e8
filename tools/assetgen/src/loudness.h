// Loudness and true peak of a mono signal, as ITU-R BS.1770-4 and EBU R128
// measure them: K-weighting, mean square over 400 ms blocks every 100 ms,
// an absolute gate at -70 LUFS and a relative gate 10 LU below the mean of
// the blocks that pass it; true peak from four-times oversampling.
//
// Header only and free of dependencies: the asset generator levels its
// music with it and the game's tests measure the decoded files with it.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

namespace olvend_loudness {

// One biquad, direct form I.
struct Biquad {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double step(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
};

// The K-weighting filter (a high shelf for the head, then a high-pass), its
// coefficients derived for `rate` from the standard's analogue prototypes
// (at 48 kHz they are the standard's published ones).
inline std::vector<double> kWeighted(const std::vector<float>& s, double rate) {
    constexpr double kPi = 3.14159265358979323846;
    double k = std::tan(kPi * 1681.974450955533 / rate);
    const double q1 = 0.7071752369554196;
    const double vh = std::pow(10.0, 3.999843853973347 / 20.0), vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1 + k / q1 + k * k;
    Biquad shelf{(vh + vb * k / q1 + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q1 + k * k) / a0,
                 2 * (k * k - 1) / a0, (1 - k / q1 + k * k) / a0};
    k = std::tan(kPi * 38.13547087602444 / rate);
    const double q2 = 0.5003270373238773;
    a0 = 1 + k / q2 + k * k;
    Biquad highPass{1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q2 + k * k) / a0};
    std::vector<double> out(s.size());
    for (size_t i = 0; i < s.size(); ++i) out[i] = highPass.step(shelf.step(s[i]));
    return out;
}

inline double toLufs(double meanSquare) { return -0.691 + 10 * std::log10(std::max(meanSquare, 1e-20)); }

// Integrated loudness in LUFS (mono: the channel's weight is 1). A signal
// shorter than one block, or all below the absolute gate, gives -70.
inline double integratedLoudness(const std::vector<float>& s, double rate) {
    const std::vector<double> k = kWeighted(s, rate);
    const size_t block = size_t(std::lround(0.4 * rate)), hop = size_t(std::lround(0.1 * rate));
    std::vector<double> blocks;
    double sum = 0;
    size_t begin = 0;
    std::vector<double> prefix(k.size() + 1, 0.0);
    for (size_t i = 0; i < k.size(); ++i) prefix[i + 1] = prefix[i] + k[i] * k[i];
    for (begin = 0; begin + block <= k.size(); begin += hop)
        blocks.push_back((prefix[begin + block] - prefix[begin]) / double(block));
    auto gatedMean = [&](double gate) {
        double total = 0;
        int n = 0;
        for (double z : blocks)
            if (toLufs(z) > gate) total += z, ++n;
        return n ? total / n : 0.0;
    };
    const double absolute = gatedMean(-70.0);
    if (absolute <= 0) return -70.0;
    sum = gatedMean(toLufs(absolute) - 10.0);
    return toLufs(sum);
}

// True peak in dBTP: the largest magnitude of the signal oversampled four
// times with a windowed-sinc interpolator. `looped`: the signal repeats, so
// the interpolator wraps around its ends (the seam of a music loop counts).
inline double truePeak(const std::vector<float>& s, bool looped) {
    constexpr double kPi = 3.14159265358979323846;
    constexpr int kPhases = 4, kTaps = 32;  // taps per phase, centred on the gap between samples
    const long n = long(s.size());
    double peak = 0;
    std::vector<double> h(size_t(kPhases) * kTaps);
    for (int p = 0; p < kPhases; ++p)
        for (int t = 0; t < kTaps; ++t) {
            const double x =
                (t - kTaps / 2 + 1) + double(p) / kPhases;  // from input sample to output point, in samples
            const double sinc = x == 0 ? 1.0 : std::sin(kPi * x) / (kPi * x);
            const double w = 0.5 + 0.5 * std::cos(kPi * x / (kTaps / 2 + 1));  // Hann
            h[size_t(p) * kTaps + t] = sinc * w;
        }
    // The signal with kTaps samples either side: its other end when looped, else silence.
    std::vector<float> padded(size_t(n + 2 * kTaps), 0.0f);
    for (long i = 0; i < n + 2 * kTaps; ++i) {
        const long j = i - kTaps;
        if (j >= 0 && j < n)
            padded[size_t(i)] = s[size_t(j)];
        else if (looped && n > 0)
            padded[size_t(i)] = s[size_t(((j % n) + n) % n)];
    }
    for (long i = 0; i < n; ++i) {
        const float* at = &padded[size_t(i + kTaps)];
        peak = std::max(peak, double(std::fabs(*at)));
        for (int p = 1; p < kPhases; ++p) {
            const double* taps = &h[size_t(p) * kTaps];
            double y = 0;
            for (int t = 0; t < kTaps; ++t) y += taps[t] * at[-(t - kTaps / 2 + 1)];
            peak = std::max(peak, std::fabs(y));
        }
    }
    return 20 * std::log10(std::max(peak, 1e-12));
}

}  // namespace olvend_loudness
