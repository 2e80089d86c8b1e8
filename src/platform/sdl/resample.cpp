#include "platform/sdl/resample.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {
namespace {

// The source pixels one output pixel along an axis is made of, and how much
// each counts (summing to 1).
struct Taps {
    int first = 0;
    std::vector<float> weights;
};

std::vector<Taps> tapsFor(int from, int to) {
    const double scale = static_cast<double>(to) / from;
    // Enlarging: the two nearest pixels. Reducing: every pixel the output
    // pixel covers, so that none is skipped.
    const double radius = std::max(1.0, 1.0 / scale);
    std::vector<Taps> all(static_cast<std::size_t>(to));
    for (int out = 0; out < to; ++out) {
        const double centre = (out + 0.5) / scale - 0.5;
        const int first = static_cast<int>(std::ceil(centre - radius));
        const int last = static_cast<int>(std::floor(centre + radius));
        Taps& taps = all[static_cast<std::size_t>(out)];
        // Past an edge, the edge pixel counts again.
        std::vector<float> weights(static_cast<std::size_t>(from), 0.0f);
        float sum = 0.0f;
        for (int i = first; i <= last; ++i) {
            const float w = static_cast<float>(1.0 - std::fabs(i - centre) / radius);
            if (w <= 0.0f) continue;
            weights[static_cast<std::size_t>(std::clamp(i, 0, from - 1))] += w;
            sum += w;
        }
        const int lo = std::clamp(first, 0, from - 1);
        const int hi = std::clamp(last, 0, from - 1);
        taps.first = lo;
        for (int i = lo; i <= hi; ++i) taps.weights.push_back(weights[static_cast<std::size_t>(i)] / sum);
    }
    return all;
}

Uint32 channelOf(Uint32 pixel, int c) { return (pixel >> (8 * c)) & 0xffu; }

constexpr int kAlpha = 3;  // ARGB8888's alpha, the highest byte

SDL_Surface* repeated(SDL_Surface* source, int factor) {
    SDL_Surface* out =
        SDL_CreateRGBSurfaceWithFormat(0, source->w * factor, source->h * factor, 32, SDL_PIXELFORMAT_ARGB8888);
    if (out == nullptr) return nullptr;
    for (int y = 0; y < out->h; ++y) {
        const auto* from =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(source->pixels) + (y / factor) * source->pitch);
        auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
        for (int x = 0; x < out->w; ++x) to[x] = from[x / factor];
    }
    return out;
}

}  // namespace

SDL_Surface* resampled(SDL_Surface* source, int width, int height, bool blended) {
    if (source == nullptr || width <= 0 || height <= 0) return nullptr;
    SDL_LockSurface(source);
    SDL_Surface* out = nullptr;
    if (width % source->w == 0 && height % source->h == 0 && width / source->w == height / source->h) {
        out = repeated(source, width / source->w);
        SDL_UnlockSurface(source);
        return out;
    }
    out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (out == nullptr) {
        SDL_UnlockSurface(source);
        return nullptr;
    }
    const std::vector<Taps> across = tapsFor(source->w, width);
    const std::vector<Taps> down = tapsFor(source->h, height);
    // For a picture drawn blended, each colour is weighed by its alpha: a
    // see-through pixel's colour (black) counts for nothing, or an edge
    // filtered into partly see-through pixels would be darkened by it, a
    // dark fringe on whatever it stands on. Drawn without blending, the
    // alpha is not looked at and black is black: every colour counts as
    // much as its place. Across first, into rows of the source's height and
    // the new width, colours weighed by alpha (0 to 1) or by 1.
    std::vector<float> rows(static_cast<std::size_t>(source->h) * width * 4);
    for (int y = 0; y < source->h; ++y) {
        const auto* from =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(source->pixels) + y * source->pitch);
        float* to = &rows[static_cast<std::size_t>(y) * width * 4];
        for (int x = 0; x < width; ++x) {
            const Taps& taps = across[static_cast<std::size_t>(x)];
            float sum[4] = {};
            for (std::size_t i = 0; i < taps.weights.size(); ++i) {
                const Uint32 pixel = from[taps.first + static_cast<int>(i)];
                const float alpha = static_cast<float>(channelOf(pixel, kAlpha));
                const float weight = taps.weights[i] * (blended ? alpha / 255.0f : 1.0f);
                for (int c = 0; c < kAlpha; ++c) sum[c] += weight * static_cast<float>(channelOf(pixel, c));
                sum[kAlpha] += taps.weights[i] * alpha;
            }
            for (int c = 0; c < 4; ++c) to[x * 4 + c] = sum[c];
        }
    }
    // Then down.
    for (int y = 0; y < height; ++y) {
        const Taps& taps = down[static_cast<std::size_t>(y)];
        auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
        for (int x = 0; x < width; ++x) {
            float sum[4] = {};
            for (std::size_t i = 0; i < taps.weights.size(); ++i) {
                const float* from = &rows[(static_cast<std::size_t>(taps.first) + i) * width * 4 + x * 4];
                for (int c = 0; c < 4; ++c) sum[c] += taps.weights[i] * from[c];
            }
            // Back to straight colours: the mix of the pixels' own, as much
            // as each was seen.
            const float seen = blended ? sum[kAlpha] / 255.0f : 1.0f;
            Uint32 pixel = static_cast<Uint32>(std::clamp(std::lround(sum[kAlpha]), 0L, 255L)) << (8 * kAlpha);
            for (int c = 0; c < kAlpha; ++c) {
                const float colour = seen > 0.0f ? sum[c] / seen : 0.0f;
                pixel |= static_cast<Uint32>(std::clamp(std::lround(colour), 0L, 255L)) << (8 * c);
            }
            to[x] = pixel;
        }
    }
    SDL_UnlockSurface(source);
    return out;
}

}  // namespace platform
