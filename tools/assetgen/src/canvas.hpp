// Supersampled painting surface used by every picture the generator makes.
//
// Everything is painted at `ss` times the final resolution with plain
// (aliased) coverage tests and then box-filtered down, which gives clean
// anti-aliased edges for every primitive without per-shape edge maths.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

// Paints shapes into a grid of float colours with straight alpha, then turns that grid into RGBA
// bytes. The shape methods reduce to an inside test handed to fillIf, which walks the clipped
// bounding box, asks a Shader for the colour at each covered sample and blends it over what is
// there. Coverage masks take the same blending step, while apply replaces samples outright. Later
// paint lands on earlier paint, so drawing order matters, and a clip stays in force between calls.
// resolve only reads the grid, so painting can continue after it. The noise, random and contrast
// helpers do not depend on the canvas.
struct Col {
    float r = 0, g = 0, b = 0, a = 1;
};

inline Col rgb(int r, int g, int b, float a = 1.0f) { return Col{r / 255.0f, g / 255.0f, b / 255.0f, a}; }
// t is not clamped, so values outside 0..1 extrapolate past p or q. Alpha is interpolated along
// with the colour.
inline Col mix(const Col& p, const Col& q, float t) {
    return Col{p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
}
inline Col shade(const Col& c, float f) {  // f < 1 darkens, f > 1 lightens
    // Channels clamp separately, so strong lightening can shift the hue: 0.9 and 0.5 at f = 1.5
    // become 1.0 and 0.75.
    auto s = [f](float v) { return std::clamp(v * f, 0.0f, 1.0f); };
    return Col{s(c.r), s(c.g), s(c.b), c.a};
}
inline Col withAlpha(Col c, float a) {
    c.a = a;
    return c;
}
inline float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// The edges must differ, or the division has a zero divisor. Passing e0 > e1 gives a falling ramp:
// with edges 5 and 3, x = 5 yields 0, x = 4 yields 0.5 and x = 3 yields 1.
inline float smoothstep(float e0, float e1, float x) {
    float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// ---------------------------------------------------------------- noise
inline uint32_t hash3(int x, int y, int seed) {
    // The casts make negative coordinates wrap as unsigned values, so the products never overflow
    // a signed int.
    uint32_t h = static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(y) * 0xd8163841u ^
                 static_cast<uint32_t>(seed) * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}
// Keeps the low 24 bits and divides by their maximum, so both 0 and 1 can occur.
inline float hashf(int x, int y, int seed) { return (hash3(x, y, seed) & 0xffffff) / 16777215.0f; }
inline float valueNoise(float x, float y, int seed) {
    // floor, not a bare cast, keeps cells continuous below zero: x = -0.25 gives cell -1 and
    // fraction 0.75, where truncation would give cell 0 and fraction -0.25.
    int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    float fx = x - xi, fy = y - yi;
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    float a = hashf(xi, yi, seed), b = hashf(xi + 1, yi, seed);
    float c = hashf(xi, yi + 1, seed), d = hashf(xi + 1, yi + 1, seed);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}
// Sums octaves of halving strength, each with its own seed, and divides by the total weight so the
// result stays in 0..1. Four octaves weigh 0.5 + 0.25 + 0.125 + 0.0625 = 0.9375. At least one
// octave is needed, otherwise norm is 0.
inline float fbm(float x, float y, int seed, int octaves = 4) {
    float s = 0, amp = 0.5f, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        s += amp * valueNoise(x, y, seed + i * 101);
        norm += amp;
        x *= 2.03f;
        y *= 2.03f;
        amp *= 0.5f;
    }
    return s / norm;
}

// Deterministic pseudo random sequence (same on every platform, unlike <random> distributions).
struct Rng {
    uint32_t s;
    // A zero state would stay zero through every shift and xor, so seed 0 is replaced by 1 and
    // gives the same sequence as seed 1.
    explicit Rng(uint32_t seed) : s(seed ? seed : 1) {}
    uint32_t next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    // Divides by 2^24, one more than the largest masked value, so 1.0 is never returned, unlike
    // hashf.
    float f() { return (next() & 0xffffff) / 16777216.0f; }
    float range(float a, float b) { return a + (b - a) * f(); }
    // Both ends are included: irange(3, 7) takes the remainder by 5 and adds 0 to 4. b must not be
    // less than a; b = a - 1 would divide by zero.
    int irange(int a, int b) { return a + static_cast<int>(next() % static_cast<uint32_t>(b - a + 1)); }
};

struct P {
    float x, y;
};

using Shader = std::function<Col(float x, float y)>;

class Canvas {
public:
    Canvas(int w, int h, int ss, Col fill = Col{0, 0, 0, 1})
        : w_(w), h_(h), ss_(ss), px_(size_t(w * ss) * h * ss, fill) {}

    int width() const { return w_; }
    int height() const { return h_; }
    int ss() const { return ss_; }

    // Restricts every later fill to a logical rectangle (x1, y1 exclusive),
    // until clip() is called with no arguments.
    void clip(int x0, int y0, int x1, int y1) { clip_ = {x0 * ss_, y0 * ss_, x1 * ss_ - 1, y1 * ss_ - 1}; }
    void clip() { clip_ = {0, 0, w_ * ss_ - 1, h_ * ss_ - 1}; }

    // Generic coverage fill: `inside` decides per hi-res sample (logical coordinates).
    template <class Inside>
    void fillIf(float x0, float y0, float x1, float y1, Inside inside, const Shader& sh) {
        // The box only limits the work and may take in one extra sample per axis, because the
        // loops include ix1 and iy1. With x1 = 3 and ss = 4, ix1 is 12, whose centre 3.125 lies
        // outside, so `inside` must reject it itself.
        int ix0 = std::max(clip_[0], static_cast<int>(std::floor(x0 * ss_)));
        int iy0 = std::max(clip_[1], static_cast<int>(std::floor(y0 * ss_)));
        int ix1 = std::min(clip_[2], static_cast<int>(std::ceil(x1 * ss_)));
        int iy1 = std::min(clip_[3], static_cast<int>(std::ceil(y1 * ss_)));
        float inv = 1.0f / ss_;
        for (int y = iy0; y <= iy1; ++y) {
            float ly = (y + 0.5f) * inv;
            for (int x = ix0; x <= ix1; ++x) {
                float lx = (x + 0.5f) * inv;
                if (inside(lx, ly)) blend(x, y, sh(lx, ly));
            }
        }
    }

    void rect(float x0, float y0, float x1, float y1, const Shader& sh) {
        fillIf(
            x0, y0, x1, y1, [&](float x, float y) { return x >= x0 && x < x1 && y >= y0 && y < y1; }, sh);
    }
    void rect(float x0, float y0, float x1, float y1, Col c) { rect(x0, y0, x1, y1, solid(c)); }

    void roundRect(float x0, float y0, float x1, float y1, float r, const Shader& sh) {
        fillIf(
            x0, y0, x1, y1,
            [&](float x, float y) {
                if (x < x0 || x >= x1 || y < y0 || y >= y1) return false;
                // Finds the nearest point of the rectangle inset by r; only near corners does it
                // differ from the sample on both axes. For a 10 x 10 box with r = 3, (1, 1) is
                // measured from (3, 3): 8 <= 9, so it is inside. r must not exceed half the
                // shorter side, since clamp needs ordered bounds.
                float cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
                return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
            },
            sh);
    }
    void roundRect(float x0, float y0, float x1, float y1, float r, Col c) { roundRect(x0, y0, x1, y1, r, solid(c)); }

    void ellipse(float cx, float cy, float rx, float ry, const Shader& sh) {
        fillIf(
            cx - rx, cy - ry, cx + rx, cy + ry,
            [&](float x, float y) {
                float dx = (x - cx) / rx, dy = (y - cy) / ry;
                return dx * dx + dy * dy <= 1.0f;
            },
            sh);
    }
    void ellipse(float cx, float cy, float rx, float ry, Col c) { ellipse(cx, cy, rx, ry, solid(c)); }

    // Even-odd polygon fill.
    void poly(const std::vector<P>& pts, const Shader& sh) {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (auto& p : pts) {
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
        fillIf(
            x0, y0, x1, y1,
            [&](float x, float y) {
                bool in = false;
                // j starts at the last point, so the outline closes without repeating the first
                // one.
                for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                    const P &a = pts[i], &b = pts[j];
                    // Flips `in` for each edge crossed to the right of the sample. The one-sided y
                    // comparison skips horizontal edges, so the division never sees b.y == a.y,
                    // and counts a shared vertex consistently.
                    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
                }
                return in;
            },
            sh);
    }
    void poly(const std::vector<P>& pts, Col c) { poly(pts, solid(c)); }

    // Thick segment with round ends; radii may differ at the two ends (limbs taper).
    void capsule(P a, P b, float ra, float rb, const Shader& sh) {
        float r = std::max(ra, rb);
        fillIf(
            std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r, std::max(a.y, b.y) + r,
            [&](float x, float y) {
                float vx = b.x - a.x, vy = b.y - a.y, len2 = vx * vx + vy * vy;
                // Projects the sample onto the segment and holds t at its ends, which rounds them.
                // If a and b coincide, t stays 0 and the shape is a circle of radius ra.
                float t = len2 > 0 ? clamp01(((x - a.x) * vx + (y - a.y) * vy) / len2) : 0;
                float dx = x - (a.x + vx * t), dy = y - (a.y + vy * t), rr = ra + (rb - ra) * t;
                return dx * dx + dy * dy <= rr * rr;
            },
            sh);
    }
    void capsule(P a, P b, float r, Col c) { capsule(a, b, r, r, solid(c)); }
    void line(P a, P b, float width, Col c) { capsule(a, b, width * 0.5f, width * 0.5f, solid(c)); }

    // Paint through an 8-bit coverage mask given at hi-res (mask is W*ss x H*ss sized region at ox,oy hi-res).
    void mask(const std::vector<float>& m, int mw, int mh, int ox, int oy, const Shader& sh) {
        float inv = 1.0f / ss_;
        for (int y = 0; y < mh; ++y) {
            int Y = oy + y;
            if (Y < clip_[1] || Y > clip_[3]) continue;
            for (int x = 0; x < mw; ++x) {
                int X = ox + x;
                if (X < clip_[0] || X > clip_[2]) continue;
                float cov = m[size_t(y) * mw + x];
                if (cov <= 0) continue;
                // The shader gets canvas coordinates, not mask-local ones, so a gradient lines up
                // with the one used for ordinary shapes.
                Col c = sh((X + 0.5f) * inv, (Y + 0.5f) * inv);
                c.a *= cov;
                blend(X, Y, c);
            }
        }
    }

    // Whole-canvas per-pixel adjustment (lighting passes, vignettes).
    void apply(const std::function<Col(float x, float y, Col c)>& f) {
        float inv = 1.0f / ss_;
        int W = w_ * ss_, H = h_ * ss_;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                Col& d = px_[size_t(y) * W + x];
                d = f((x + 0.5f) * inv, (y + 0.5f) * inv, d);
            }
    }

    // Box-filter down to final resolution; straight (non-premultiplied) RGBA8.
    // `upscale` (a divisor of ss) gives that many output pixels per logical
    // one: the same drawing, sharp at a larger size (the desktop icon).
    std::vector<uint8_t> resolve(int upscale = 1) const {
        // Each output pixel averages a k x k block. With ss = 4 and upscale = 2, k is 2 and the
        // image is twice as wide and high.
        const int ow = w_ * upscale, oh = h_ * upscale, k = ss_ / upscale;
        std::vector<uint8_t> out(size_t(ow) * oh * 4);
        int W = w_ * ss_;
        float n = float(k * k);
        for (int y = 0; y < oh; ++y)
            for (int x = 0; x < ow; ++x) {
                float r = 0, g = 0, b = 0, a = 0;
                for (int sy = 0; sy < k; ++sy)
                    for (int sx = 0; sx < k; ++sx) {
                        const Col& c = px_[size_t(y * k + sy) * W + x * k + sx];
                        // Weighting by alpha keeps clear samples from tinting edges. Two opaque
                        // red and two fully clear samples give r / a = 2 / 2 = 1, full red, with
                        // alpha 2 / 4 = 0.5, stored as 128.
                        r += c.r * c.a, g += c.g * c.a, b += c.b * c.a, a += c.a;
                    }
                uint8_t* o = &out[(size_t(y) * ow + x) * 4];
                if (a > 0) {
                    o[0] = to8(r / a), o[1] = to8(g / a), o[2] = to8(b / a);
                } else {
                    o[0] = o[1] = o[2] = 0;
                }
                o[3] = to8(a / n);
            }
        return out;
    }

    static Shader solid(Col c) {
        return [c](float, float) { return c; };
    }

private:
    // Colour channels are not limited while painting; values beyond 0..1 are cut off here.
    static uint8_t to8(float v) { return static_cast<uint8_t>(std::lround(clamp01(v) * 255.0f)); }
    // Source-over blending for straight alpha, dividing by the combined alpha oa to recover the
    // colour. Half-transparent red over opaque blue gives (0.5, 0, 0.5) with alpha 1. There is no
    // bounds check, so callers must keep x and y within the grid.
    void blend(int x, int y, Col s) {
        Col& d = px_[size_t(y) * w_ * ss_ + x];
        float a = clamp01(s.a);
        float oa = a + d.a * (1 - a);
        // Both layers are fully clear here, and dividing by oa would give NaN.
        if (oa <= 0) {
            d = Col{0, 0, 0, 0};
            return;
        }
        d.r = (s.r * a + d.r * d.a * (1 - a)) / oa;
        d.g = (s.g * a + d.g * d.a * (1 - a)) / oa;
        d.b = (s.b * a + d.b * d.a * (1 - a)) / oa;
        d.a = oa;
    }

    // Must stay declared before clip_, whose initialiser reads these three.
    int w_, h_, ss_;
    std::vector<Col> px_;
    std::array<int, 4> clip_{0, 0, w_* ss_ - 1, h_* ss_ - 1};  // hi-res samples, inclusive
};

// Linear gradient helper: colour along the direction (dx,dy) between two logical points.
inline Shader linearGrad(P a, P b, Col ca, Col cb) {
    return [=](float x, float y) {
        float vx = b.x - a.x, vy = b.y - a.y;
        float t = clamp01(((x - a.x) * vx + (y - a.y) * vy) / (vx * vx + vy * vy));
        return mix(ca, cb, t);
    };
}

// WCAG relative luminance of an 8-bit sRGB colour.
inline double srgbToLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
inline double luminance(int r, int g, int b) {
    return 0.2126 * srgbToLinear(r / 255.0) + 0.7152 * srgbToLinear(g / 255.0) + 0.0722 * srgbToLinear(b / 255.0);
}
// Argument order does not matter. Equal luminances give 1, and white against black gives 1.05 /
// 0.05 = 21.
inline double contrast(double la, double lb) {
    if (la < lb) std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}
