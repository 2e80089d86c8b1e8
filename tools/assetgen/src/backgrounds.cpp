// Full-screen backgrounds: title, how-to-play, the three endings and the two
// closing screens. Each keeps a calm area where the game writes its lines
// (see texts.cpp for where they go), and the closing screens carry a panel
// for their two last lines.
#include "assets.hpp"
#include "text_rooms.h"

namespace {

using namespace olvend_art;

constexpr float W = kScreenW, H = kScreenH;

Shader vGrad(std::vector<std::pair<float, Col>> stops) {
    return [stops](float, float y) {
        if (y <= stops.front().first) return stops.front().second;
        for (size_t i = 1; i < stops.size(); ++i)
            if (y <= stops[i].first) {
                float t = (y - stops[i - 1].first) / (stops[i].first - stops[i - 1].first);
                return mix(stops[i - 1].second, stops[i].second, smoothstep(0, 1, t));
            }
        return stops.back().second;
    };
}

// Stars, skipping the rectangles where text goes.
// Calms a rectangle where the game writes (text_rooms.h).
void fitLuminance(Image& img, const Rect& r, double lmin, double lmax) {
    ::fitLuminance(img, r.x0, r.y0, r.x1, r.y1, lmin, lmax);
}

std::array<float, 4> keepOff(const Rect& r) { return {float(r.x0), float(r.y0), float(r.x1), float(r.y1)}; }

void stars(Canvas& c, int seed, int count, float yMax, const std::vector<std::array<float, 4>>& avoid) {
    Rng r(seed);
    for (int i = 0; i < count; ++i) {
        float x = r.range(0, W), y = r.range(0, yMax), s = r.range(0.5f, 1.4f), a = r.range(0.4f, 1.0f);
        bool skip = false;
        for (auto& q : avoid) skip |= x > q[0] - 4 && x < q[2] + 4 && y > q[1] - 4 && y < q[3] + 4;
        if (skip) continue;
        c.ellipse(x, y, s, s, withAlpha(rgb(255, 250, 230), a));
        if (s > 1.2f) {
            c.rect(x - 3 * s, y - 0.3f, x + 3 * s, y + 0.3f, withAlpha(rgb(255, 250, 230), a * 0.5f));
            c.rect(x - 0.3f, y - 3 * s, x + 0.3f, y + 3 * s, withAlpha(rgb(255, 250, 230), a * 0.5f));
        }
    }
}

// Row of town buildings with lit windows.
void skyline(Canvas& c, int seed, float base, float hMin, float hMax, Col body, Col light, float lit, float x0 = 0,
             float x1 = W) {
    Rng r(seed);
    float x = x0 - r.range(0, 30);
    while (x < x1) {
        float w = r.range(26, 70), h = r.range(hMin, hMax);
        float top = base - h;
        c.rect(x, top, x + w, base + 1, body);
        if (r.f() < 0.3f) c.rect(x + w * 0.3f, top - 8, x + w * 0.36f, top, body);  // antenna
        for (float wy = top + 6; wy < base - 6; wy += 9)
            for (float wx = x + 5; wx < x + w - 7; wx += 8)
                if (hashf(int(wx), int(wy), seed) < lit) c.rect(wx, wy, wx + 4, wy + 5, light);
        x += w + r.range(0, 6);
    }
}

void moon(Canvas& c, float cx, float cy, float r, Col col) {
    c.ellipse(cx, cy, r * 3.2f, r * 3.2f, [=](float x, float y) {
        float d = std::hypot(x - cx, y - cy) / (r * 3.2f);
        return withAlpha(col, 0.22f * (1 - smoothstep(0, 1, d)));
    });
    c.ellipse(cx, cy, r, r, col);
    c.ellipse(cx - r * 0.3f, cy + r * 0.2f, r * 0.22f, r * 0.18f, shade(col, 0.93f));
    c.ellipse(cx + r * 0.35f, cy - r * 0.3f, r * 0.15f, r * 0.13f, shade(col, 0.94f));
}

// Cherry branch: recursive twigs ending in blossom clusters.
// Rectangles (x0, y0, x1, y1) that branches and blossoms must stay out of: where the text goes.
std::vector<std::array<float, 4>> gKeepOut;

bool inKeepOut(P p, float margin) {
    for (auto& q : gKeepOut)
        if (p.x > q[0] - margin && p.x < q[2] + margin && p.y > q[1] - margin && p.y < q[3] + margin) return true;
    return false;
}

void branch(Canvas& c, Rng& r, P a, float ang, float len, float th, int depth, std::vector<P>& tips) {
    P b{a.x + std::cos(ang) * len, a.y + std::sin(ang) * len};
    for (int k = 0; k <= 8; ++k)
        if (inKeepOut({a.x + (b.x - a.x) * k / 8, a.y + (b.y - a.y) * k / 8}, th + 4)) return;
    c.capsule(a, b, th, th * 0.72f, Canvas::solid(rgb(76, 50, 46)));
    if (depth == 0 || len < 10) {
        tips.push_back(b);
        return;
    }
    int kids = depth > 2 ? 2 : r.irange(2, 3);
    for (int k = 0; k < kids; ++k) {
        float na = ang + r.range(-0.75f, 0.75f);
        branch(c, r, b, na, len * r.range(0.62f, 0.8f), th * 0.7f, depth - 1, tips);
    }
    if (depth < 3) tips.push_back({(a.x + b.x) / 2, (a.y + b.y) / 2});
}

void blossom(Canvas& c, P p, float s, Col petal) {
    for (int k = 0; k < 5; ++k) {
        float a = k * 1.2566f + 0.3f;
        c.ellipse(p.x + std::cos(a) * s * 0.9f, p.y + std::sin(a) * s * 0.9f, s * 0.75f, s * 0.75f, petal);
    }
    c.ellipse(p.x, p.y, s * 0.45f, s * 0.45f, rgb(236, 120, 150));
}

void cherryTree(Canvas& c, int seed, P root, float ang, float len, float th, int depth, float bloomScale) {
    Rng r(seed);
    std::vector<P> tips;
    branch(c, r, root, ang, len, th, depth, tips);
    const Col petals[] = {rgb(255, 214, 226), rgb(252, 196, 212), rgb(255, 232, 238), rgb(246, 180, 200)};
    for (P t : tips) {
        int n = r.irange(5, 10);
        for (int i = 0; i < n; ++i) {
            P q{t.x + r.range(-14, 14) * bloomScale, t.y + r.range(-10, 10) * bloomScale};
            if (inKeepOut(q, 6 * bloomScale)) continue;
            blossom(c, q, r.range(2.4f, 4.2f) * bloomScale, petals[r.irange(0, 3)]);
        }
    }
}

void petals(Canvas& c, int seed, int n, const std::vector<std::array<float, 4>>& avoid) {
    Rng r(seed);
    for (int i = 0; i < n; ++i) {
        float x = r.range(0, W), y = r.range(0, H), a = r.range(0, 3.14f);
        bool skip = false;
        for (auto& q : avoid) skip |= x > q[0] - 6 && x < q[2] + 6 && y > q[1] - 6 && y < q[3] + 6;
        if (skip) continue;
        float dx = std::cos(a) * 2.4f, dy = std::sin(a) * 2.4f;
        c.capsule({x - dx, y - dy}, {x + dx, y + dy}, 1.6f, 0.6f, Canvas::solid(rgb(255, 206, 220)));
    }
}

// Boy seen from behind with a guitar case on his back, as a flat silhouette.
void walkerWithGuitar(Canvas& c, float x, float feet, float s, Col col) {
    auto S = [&](float dx, float dy) { return P{x + dx * s, feet + dy * s}; };
    c.capsule(S(-3, -28), S(-4, -1), 2.6f * s, 2.2f * s, Canvas::solid(col));
    c.capsule(S(3, -28), S(5, -2), 2.6f * s, 2.2f * s, Canvas::solid(col));
    c.roundRect(x - 7 * s, feet - 55 * s, x + 7 * s, feet - 26 * s, 4 * s, col);
    c.capsule(S(-7, -51), S(-9, -33), 2.2f * s, 2 * s, Canvas::solid(col));
    c.capsule(S(7, -51), S(9, -34), 2.2f * s, 2 * s, Canvas::solid(col));
    c.ellipse(x, feet - 62 * s, 6 * s, 6.8f * s, col);
    // guitar case slung diagonally
    std::vector<P> caseP{S(-2, -80), S(4, -80), S(14, -34), S(12, -22), S(2, -22), S(2, -36)};
    c.poly(caseP, col);
    c.ellipse(x + 8 * s, feet - 28 * s, 7 * s, 8 * s, col);
}

}  // namespace

// ------------------------------------------------------------------ Title
Image makeTitle(int density) {
    Canvas c = screenCanvas(density);
    c.rect(
        0, 0, W, H,
        vGrad({{0, rgb(18, 22, 56)}, {230, rgb(52, 50, 110)}, {360, rgb(170, 100, 120)}, {430, rgb(240, 160, 110)}}));
    stars(c, 5, 160, 300, {});
    moon(c, 700, 64, 24, rgb(255, 244, 214));
    skyline(c, 11, 440, 40, 110, rgb(70, 58, 96), rgb(255, 210, 140), 0.3f);
    skyline(c, 12, 470, 30, 90, rgb(40, 34, 62), rgb(255, 196, 120), 0.35f);
    c.rect(0, 468, W, H, vGrad({{468, rgb(34, 30, 52)}, {600, rgb(16, 14, 26)}}));
    // A desk by the window in the foreground: the room the story lives in.
    c.rect(0, 560, W, H, rgb(60, 40, 34));
    c.rect(0, 556, W, 561, rgb(92, 64, 50));
    // books on the sill, left and right
    const Col books[] = {rgb(160, 70, 60), rgb(60, 96, 140), rgb(200, 170, 90), rgb(80, 130, 90), rgb(120, 80, 130)};
    Rng r(21);
    for (float bx = 30; bx < 230;) {
        float w = r.range(10, 18), h = r.range(50, 80);
        c.rect(bx, 556 - h, bx + w, 556, books[r.irange(0, 4)]);
        c.rect(bx + 2, 556 - h + 8, bx + w - 2, 556 - h + 10, withAlpha(rgb(255, 240, 200), 0.6f));
        bx += w + 1;
    }
    // mug and a lamp on the right
    c.roundRect(600, 520, 624, 556, 3, rgb(210, 204, 196));
    c.ellipse(628, 536, 6, 8, rgb(210, 204, 196));
    c.ellipse(628, 536, 3, 5, rgb(60, 40, 34));
    c.poly({{690, 470}, {740, 470}, {754, 506}, {676, 506}}, rgb(248, 220, 150));
    c.rect(712, 506, 718, 552, rgb(90, 80, 70));
    c.ellipse(715, 554, 20, 4, rgb(90, 80, 70));
    c.ellipse(715, 520, 90, 70, [](float x, float y) {
        float d = std::hypot((x - 715) / 90, (y - 520) / 70);
        return withAlpha(rgb(255, 220, 150), 0.25f * (1 - smoothstep(0, 1, d)));
    });

    // Title lettering: soft glow, drop shadow, then a warm gradient fill.
    const Mask m = textMask("Olvend", 168 * c.ss(), true);
    const Mask glow = blurMask(m, 6 * c.ss(), 20 * c.ss());
    paintMask(c, glow, 400, 205, Canvas::solid(withAlpha(rgb(255, 200, 140), 0.75f)));
    paintMask(c, m, 404, 211, Canvas::solid(withAlpha(rgb(20, 14, 40), 0.7f)));
    paintMask(c, m, 400, 205, vGrad({{150, rgb(255, 252, 236)}, {215, rgb(255, 226, 170)}, {260, rgb(240, 170, 110)}}));
    // Thin rule under the title.
    c.rect(250, 292, 550, 294, linearGrad({250, 0}, {550, 0}, withAlpha(rgb(255, 230, 190), 0), rgb(255, 230, 190)));
    c.rect(400, 292, 550, 294, linearGrad({400, 0}, {550, 0}, rgb(255, 230, 190), withAlpha(rgb(255, 230, 190), 0)));

    // Menu panel: a mid tone, so both the white (selected) and the black entries read.
    c.roundRect(302, 440, 512, 552, 10, withAlpha(rgb(10, 8, 20), 0.35f));
    c.roundRect(298, 436, 508, 548, 10, rgb(176, 178, 204));
    c.roundRect(kTitleMenuPanel.x0, kTitleMenuPanel.y0, kTitleMenuPanel.x1, kTitleMenuPanel.y1, 9,
                vGrad({{438, rgb(106, 116, 152)}, {546, rgb(94, 102, 138)}}));
    Image img = resolveScreen(c, density);
    fitLuminance(img, kTitleMenuCalm, 0.13, 0.25);
    return img;
}

// ------------------------------------------------------------------ closing screen after passing
Image makeTitleStudy(int density) {
    Canvas c = screenCanvas(density);
    c.rect(0, 0, W, H, vGrad({{0, rgb(120, 180, 236)}, {330, rgb(200, 228, 250)}, {400, rgb(236, 244, 250)}}));
    // clouds
    Rng r(31);
    for (int i = 0; i < 7; ++i) {
        float cx = r.range(60, 740), cy = r.range(60, 230), s = r.range(0.7f, 1.3f);
        for (int k = 0; k < 6; ++k)
            c.ellipse(cx + (k - 2.5f) * 16 * s, cy + std::sin(k * 2.1f) * 5 * s, 22 * s, 14 * s,
                      withAlpha(rgb(255, 255, 255), 0.85f));
    }
    // University building in the distance, with a clock tower.
    Col wall = rgb(226, 214, 198), roof = rgb(150, 110, 100), win = rgb(150, 170, 196);
    c.rect(180, 290, 620, 420, wall);
    c.rect(360, 200, 440, 420, shade(wall, 1.02f));
    c.poly({{350, 200}, {450, 200}, {400, 160}}, roof);
    c.ellipse(400, 236, 18, 18, rgb(250, 248, 240));
    c.ellipse(400, 236, 18, 18, [](float x, float y) {
        return std::hypot(x - 400, y - 236) > 16 ? rgb(120, 100, 90) : rgb(250, 248, 240);
    });
    c.line({400, 236}, {400, 224}, 2, rgb(60, 50, 50));
    c.line({400, 236}, {409, 240}, 2, rgb(60, 50, 50));
    c.rect(170, 282, 630, 292, roof);
    for (float x = 196; x < 600; x += 28)
        for (float y = 304; y < 400; y += 34)
            if (x < 350 || x > 440) c.rect(x, y, x + 14, y + 20, win);
    c.rect(382, 360, 418, 420, rgb(120, 90, 80));
    // Lawn and path.
    c.rect(0, 410, W, H, vGrad({{410, rgb(150, 200, 120)}, {600, rgb(110, 170, 90)}}));
    c.poly({{370, 420}, {430, 420}, {560, 600}, {240, 600}}, rgb(226, 214, 190));
    // Cherry trees framing the picture.
    cherryTree(c, 41, {-10, 600}, -1.2f, 170, 11, 6, 1.1f);
    cherryTree(c, 42, {820, 600}, -1.9f, 170, 11, 6, 1.1f);
    cherryTree(c, 43, {-20, 20}, 0.35f, 110, 7, 5, 1.0f);
    petals(c, 44, 140, {{336, 466, 672, 552}});
    // Light panel for the closing lines (red and black text).
    c.roundRect(338, 470, 676, 550, 12, withAlpha(rgb(120, 80, 90), 0.25f));
    const Rect& p = kStudyPanel;
    c.roundRect(p.x0, p.y0, p.x1, p.y1, 12, rgb(252, 248, 242));
    c.roundRect(p.x0, p.y0, p.x1, p.y1, 12, [&](float x, float y) {
        float b = std::min({x - p.x0, p.x1 - x, y - p.y0, p.y1 - y});
        return b < 2.5f ? rgb(240, 176, 196) : rgb(252, 248, 242);
    });
    Image img = resolveScreen(c, density);
    fitLuminance(img, kStudyPanelCalm, 0.62, 1.0);
    return img;
}

// ------------------------------------------------------------------ closing screen after leaving home
Image makeTitleLeave(int density) {
    Canvas c = screenCanvas(density);
    c.rect(0, 0, W, H, vGrad({{0, rgb(8, 10, 30)}, {300, rgb(30, 34, 76)}, {430, rgb(70, 56, 100)}}));
    stars(c, 51, 220, 380, {});
    moon(c, 160, 110, 30, rgb(255, 246, 220));
    skyline(c, 52, 440, 60, 170, rgb(36, 36, 70), rgb(255, 214, 140), 0.25f);
    skyline(c, 53, 460, 40, 120, rgb(22, 22, 44), rgb(255, 190, 110), 0.3f);
    // Street: the ground in front is dark, so red and white lines both stand out on it.
    c.rect(0, 456, W, H, rgb(5, 5, 8));
    c.rect(0, 456, W, 460, rgb(40, 40, 60));
    // Paving joints and a wet patch that mirrors the lamp, kept off the text's corner.
    auto offText = [](float x, float y) {
        const Rect& q = kLeaveStreetCorner;
        return x < q.x0 || x > q.x1 || y < q.y0 || y > q.y1;
    };
    for (float jx = -40; jx < W + 200; jx += 90) {
        c.fillIf(
            0, 460, W, H,
            [=](float x, float y) {
                float lx = jx + (y - 460) * 0.9f - 140;  // joints converge slightly towards the horizon
                return std::fabs(x - lx) < 0.8f && offText(x, y);
            },
            Canvas::solid(rgb(22, 22, 32)));
    }
    for (float jy : {490.0f, 530.0f, 580.0f})
        c.fillIf(
            0, jy - 1, W, jy + 1, [=](float x, float y) { return std::fabs(y - jy) < 0.7f && offText(x, y); },
            Canvas::solid(rgb(22, 22, 32)));
    c.ellipse(110, 540, 80, 14, [](float x, float y) {
        float d = std::hypot((x - 110) / 80, (y - 540) / 14);
        return withAlpha(rgb(255, 226, 160), 0.22f * (1 - smoothstep(0.2f, 1, d)));
    });
    c.rect(95, 528, 101, 560, withAlpha(rgb(255, 236, 190), 0.25f));
    // Street lamp on the left with its pool of light kept away from the text.
    c.rect(96, 250, 101, 458, rgb(50, 50, 64));
    c.poly({{84, 248}, {112, 248}, {106, 236}, {90, 236}}, rgb(60, 60, 76));
    c.ellipse(98, 252, 10, 4, rgb(255, 236, 180));
    c.poly({{88, 254}, {108, 254}, {170, 456}, {26, 456}}, [](float, float y) {
        float t = (y - 254) / 202;
        return withAlpha(rgb(255, 230, 170), 0.16f * (1 - t * 0.5f));
    });
    // The boy walking off with his guitar.
    walkerWithGuitar(c, 250, 456, 1.25f, rgb(4, 4, 8));
    Image img = resolveScreen(c, density);
    fitLuminance(img, kLeaveStreetCalm, 0.0, 0.0035);
    return img;
}

// ------------------------------------------------------------------ how to play
Image makeHowToPlay(const Heading& heading, int density) {
    Canvas c = screenCanvas(density);
    // Wooden frame around a dark green chalkboard.
    c.rect(0, 0, W, H,
           [](float x, float y) { return shade(rgb(120, 84, 56), 0.85f + 0.15f * fbm(x * 0.05f, y * 0.6f, 61, 3)); });
    c.rect(kChalkboard.x0, kChalkboard.y0, kChalkboard.x1, H - 14, [](float x, float y) {
        float n = fbm(x * 0.02f, y * 0.02f, 62, 4);
        float smudge = fbm(x * 0.006f, y * 0.03f, 63, 2);
        return shade(rgb(34, 62, 50), 0.86f + 0.16f * n + 0.08f * smudge);
    });
    c.rect(14, 14, W - 14, 18, withAlpha(rgb(0, 0, 0), 0.35f));
    c.rect(14, 14, 18, H - 14, withAlpha(rgb(0, 0, 0), 0.35f));
    c.rect(0, kChalkboard.y1, W, H, rgb(140, 100, 66));  // chalk tray
    c.rect(0, H - 30, W, H - 27, rgb(170, 128, 88));
    c.roundRect(600, H - 40, 640, H - 32, 3, rgb(244, 240, 230));
    c.roundRect(660, H - 39, 690, H - 32, 3, rgb(240, 190, 200));
    c.roundRect(560, H - 42, 596, H - 32, 2, rgb(70, 70, 80));  // eraser
    c.rect(560, H - 36, 596, H - 32, rgb(200, 200, 190));
    Col chalk = withAlpha(rgb(238, 240, 232), 0.85f);
    auto keycap = [&](float x, float y, float w, float h) {
        c.roundRect(x, y, x + w, y + h, 5, chalk);
        c.roundRect(x + 2, y + 2, x + w - 2, y + h - 2, 4, [](float xx, float yy) {
            float n = fbm(xx * 0.02f, yy * 0.02f, 62, 4);
            return shade(rgb(34, 62, 50), 0.9f + 0.1f * n);
        });
    };
    auto arrow = [&](P p, float ang, float s) {
        P a{p.x - std::cos(ang) * s, p.y - std::sin(ang) * s}, b{p.x + std::cos(ang) * s, p.y + std::sin(ang) * s};
        c.line(a, b, 2.4f, chalk);
        c.line(b, {b.x - std::cos(ang - 0.6f) * s * 0.7f, b.y - std::sin(ang - 0.6f) * s * 0.7f}, 2.4f, chalk);
        c.line(b, {b.x - std::cos(ang + 0.6f) * s * 0.7f, b.y - std::sin(ang + 0.6f) * s * 0.7f}, 2.4f, chalk);
    };
    // Arrow keys, right of the first line.
    keycap(kUpKey.x0, kUpKey.y0, kUpKey.x1 - kUpKey.x0, kUpKey.y1 - kUpKey.y0);
    for (float x : {kArrowKeysRow.x0, kArrowKeysRow.x0 + 46, kArrowKeysRow.x1 - 40})
        keycap(x, kArrowKeysRow.y0, 40, 40);
    arrow({580, 106}, -1.5708f, 10);
    arrow({534, 152}, 3.1416f, 10);
    arrow({580, 152}, 1.5708f, 10);
    arrow({626, 152}, 0, 10);
    // Enter key below the second line.
    c.poly({{kEnterKey.x0, kEnterKey.y0},
            {kEnterKey.x1, kEnterKey.y0},
            {kEnterKey.x1, kEnterKey.y1},
            {640, kEnterKey.y1},
            {640, 266},
            {kEnterKey.x0, 266}},
           chalk);
    c.poly({{623, 241}, {697, 241}, {697, 291}, {643, 291}, {643, 263}, {623, 263}}, rgb(36, 64, 52));
    arrow({668, 276}, 3.1416f, 12);
    c.line({680, 276}, {686, 276}, 2.4f, chalk);
    c.line({686, 276}, {686, 256}, 2.4f, chalk);
    // X key below the third line.
    keycap(kXKey.x0, kXKey.y0, kXKey.x1 - kXKey.x0, kXKey.y1 - kXKey.y0);
    c.line({672, 350}, {692, 370}, 3, chalk);
    c.line({692, 350}, {672, 370}, 3, chalk);
    // Game pad doodle in the free corner.
    c.roundRect(kPadDoodle.x0, kPadDoodle.y0, kPadDoodle.x1, kPadDoodle.y1, 36, chalk);
    c.roundRect(473, 459, 697, 537, 34, rgb(36, 64, 52));
    c.rect(510, 490, 550, 502, chalk);
    c.rect(524, 476, 536, 516, chalk);
    c.ellipse(640, 484, 9, 9, chalk);
    c.ellipse(664, 504, 9, 9, chalk);
    c.ellipse(616, 504, 9, 9, chalk);
    c.ellipse(640, 524, 9, 9, rgb(238, 240, 232));
    // Chalk heading at the top left, underlined: 40 pixels high, narrower
    // where a language's words would run into the keys at the right.
    constexpr float kHeadingLeft = 52;
    constexpr float kHeadingMostWidth = 540;
    // The size is chosen as the 1x picture measures it, so that every
    // density writes the heading alike.
    int size = 40;
    while (textMaskIn(heading.text, size * 3, heading.fontFile, heading.fontIndex).w / 3.0f > kHeadingMostWidth &&
           size > 20) {
        --size;
    }
    const Mask title = textMaskIn(heading.text, size * c.ss(), heading.fontFile, heading.fontIndex);
    const float width = title.w / float(c.ss());
    paintMask(c, title, kHeadingLeft + width / 2, 48, Canvas::solid(withAlpha(rgb(250, 236, 170), 0.9f)));
    c.line({kHeadingLeft, 74}, {kHeadingLeft + width, 72}, 2.2f, withAlpha(rgb(250, 236, 170), 0.7f));
    Image img = resolveScreen(c, density);
    // Darken only under the lines' own cells (and a 2 px margin): the
    // chalk keys beside the short lines stay as bright as the others.
    for (const TextUse& line : textsFor("howtoplay.png"))
        for (const Cell& cell : textCells(line))
            fitLuminance(img, cell.x0 - 2, cell.y0 - 2, cell.x1 + 2, cell.y1 + 2, 0.0, 0.12);
    return img;
}

// ------------------------------------------------------------------ ending 1: going to sleep
Image makeClearSleep(int density) {
    Canvas c = screenCanvas(density);
    // Moonlit wall: a soft blue-grey that leaves black text well readable.
    c.rect(0, 0, W, H, [](float x, float y) {
        Col base = vGrad({{0, rgb(124, 136, 176)}, {300, rgb(150, 160, 196)}, {600, rgb(96, 104, 140)}})(x, y);
        // patch of moonlight falling from the window, across the wall
        float u = x - (y - 60) * 0.55f;
        float inPatch = smoothstep(200, 250, u) * (1 - smoothstep(440, 490, u)) * smoothstep(40, 100, y) *
                        (1 - smoothstep(380, 430, y));
        return shade(base, 1.0f + 0.1f * inPatch);
    });
    // Window on the left with the moon and curtains.
    c.rect(36, 56, 176, 336, rgb(210, 214, 228));
    c.rect(44, 64, 168, 328, vGrad({{64, rgb(14, 20, 56)}, {328, rgb(48, 60, 120)}}));
    stars(c, 71, 40, 330, {{0, 0, 44, 600}, {168, 0, 800, 600}, {0, 0, 800, 66}});
    moon(c, 120, 120, 20, rgb(255, 248, 222));
    c.rect(44, 194, 168, 198, rgb(210, 214, 228));
    c.rect(104, 64, 108, 328, rgb(210, 214, 228));
    for (int side = 0; side < 2; ++side) {
        float x0 = side ? 160 : 20, x1 = side ? 192 : 52;
        c.rect(x0, 44, x1, 360,
               [=](float x, float) { return shade(rgb(86, 98, 150), 0.85f + 0.15f * std::sin((x - x0) * 0.6f)); });
    }
    // Bed at the bottom with the boy asleep.
    c.rect(0, 420, W, H, vGrad({{420, rgb(86, 88, 120)}, {600, rgb(60, 62, 90)}}));
    c.roundRect(120, 430, 780, 600, 18, rgb(226, 230, 240));  // sheet
    c.roundRect(560, 440, 740, 500, 22, rgb(246, 246, 252));  // pillow
    // The sleeper's head on the pillow, drawn a little above the blanket's edge.
    float hy = -12;
    c.ellipse(612, 468 + hy, 26, 23, rgb(240, 206, 178));  // face, turned to us
    c.ellipse(624, 452 + hy, 30, 16, rgb(40, 34, 40));     // hair
    c.ellipse(642, 466 + hy, 11, 15, rgb(40, 34, 40));
    c.ellipse(598, 452 + hy, 12, 7, rgb(40, 34, 40));                                         // fringe
    c.capsule({594, 470 + hy}, {604, 472 + hy}, 1.0f, 1.0f, Canvas::solid(rgb(60, 40, 40)));  // closed eyes
    c.capsule({615, 471 + hy}, {625, 469 + hy}, 1.0f, 1.0f, Canvas::solid(rgb(60, 40, 40)));
    c.ellipse(600, 479 + hy, 4, 2, withAlpha(rgb(240, 150, 150), 0.5f));  // cheek
    c.roundRect(110, 480, 660, 600, 26, [](float x, float y) {            // blanket
        Col base = rgb(90, 110, 170);
        float fold = 0.92f + 0.08f * std::sin(x * 0.05f + y * 0.02f);
        return shade(base, fold);
    });
    c.rect(110, 480, 660, 488, rgb(220, 224, 236));
    // A few drifting "z"s above the sleeper, away from the text line.
    for (int i = 0; i < 3; ++i) {
        float zx = 650 + i * 26, zy = kSleepWall.y1 + 2 + (2 - i) * 34, s = 8 + i * 3;
        Col z = withAlpha(rgb(250, 250, 255), 0.9f);
        c.line({zx, zy}, {zx + s, zy}, 2.4f, z);
        c.line({zx + s, zy}, {zx, zy + s}, 2.4f, z);
        c.line({zx, zy + s}, {zx + s, zy + s}, 2.4f, z);
    }
    Image img = resolveScreen(c, density);
    fitLuminance(img, kSleepCalm, 0.2, 1.0);
    return img;
}

// ------------------------------------------------------------------ ending 2: spring, passed
Image makeClearSpring(int density) {
    Canvas c = screenCanvas(density);
    c.rect(0, 0, W, H, vGrad({{0, rgb(150, 200, 244)}, {320, rgb(214, 234, 250)}, {420, rgb(236, 244, 250)}}));
    // Results board with a number circled: his.
    c.rect(0, 440, W, H, vGrad({{440, rgb(170, 206, 140)}, {600, rgb(120, 170, 100)}}));
    c.rect(240, 300, 250, 480, rgb(110, 90, 80));
    c.rect(550, 300, 560, 480, rgb(110, 90, 80));
    c.rect(220, 290, 580, 440, rgb(120, 96, 80));
    c.rect(228, 298, 572, 432, rgb(250, 250, 246));
    Rng r(81);
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 6; ++col) {
            float x = 246 + col * 54, y = 316 + row * 22;
            int digits = 4;
            for (int d = 0; d < digits; ++d) {
                float dx = x + d * 9;
                c.rect(dx, y, dx + 6, y + 10, withAlpha(rgb(40, 40, 50), 0.75f));
                c.rect(dx + 1.5f, y + 2, dx + 4.5f, y + 4, rgb(250, 250, 246));
                c.rect(dx + 1.5f, y + 6, dx + 4.5f, y + 8, rgb(250, 250, 246));
                (void)r;
            }
        }
    // The circled number.
    c.ellipse(408, 371, 26, 12, [](float x, float y) {
        float d = std::hypot((x - 408) / 26, (y - 371) / 12);
        return d > 0.84f ? rgb(210, 40, 60) : withAlpha(rgb(0, 0, 0), 0.0f);
    });
    // Cherry trees around the sky, kept clear of the text band (y 200-257).
    gKeepOut = {keepOff(kSpringKeepOut)};
    cherryTree(c, 91, {-20, 120}, 0.1f, 110, 8, 6, 1.0f);
    cherryTree(c, 92, {820, 40}, 3.0f, 120, 8, 6, 1.0f);
    cherryTree(c, 93, {-20, 600}, -1.0f, 150, 12, 6, 1.1f);
    cherryTree(c, 94, {820, 600}, -2.2f, 150, 12, 6, 1.1f);
    gKeepOut.clear();
    petals(c, 95, 160, {keepOff(kSpringKeepOut)});
    Image img = resolveScreen(c, density);
    fitLuminance(img, kSpringCalm, 0.3, 1.0);
    return img;
}

// ------------------------------------------------------------------ ending 3: leaving home
Image makeClearNight(int density) {
    Canvas c = screenCanvas(density);
    c.rect(0, 0, W, H,
           vGrad({{0, rgb(6, 8, 26)}, {280, rgb(24, 26, 70)}, {390, rgb(90, 60, 110)}, {450, rgb(220, 120, 90)}}));
    stars(c, 101, 260, 380, {keepOff(kNightStarless)});
    moon(c, 690, 100, 22, rgb(255, 240, 210));
    skyline(c, 102, 452, 30, 90, rgb(40, 30, 60), rgb(255, 200, 120), 0.3f);
    // His home behind him on the left, one window still lit.
    c.rect(30, 330, 200, 470, rgb(34, 28, 44));
    c.poly({{16, 334}, {214, 334}, {115, 270}}, rgb(26, 22, 36));
    c.rect(60, 360, 96, 392, rgb(255, 206, 130));
    c.rect(77, 360, 79, 392, rgb(34, 28, 44));
    c.rect(60, 375, 96, 377, rgb(34, 28, 44));
    c.rect(134, 400, 164, 470, rgb(60, 44, 40));
    // Road leading away.
    c.rect(0, 450, W, H, rgb(24, 20, 32));
    c.poly({{360, 450}, {440, 450}, {760, 600}, {40, 600}}, rgb(44, 40, 56));
    c.rect(398, 450, 402, 600, withAlpha(rgb(200, 190, 160), 0.0f));
    for (float y = 470; y < 600; y += 26)
        c.rect(398 - (y - 450) * 0.02f, y, 402 + (y - 450) * 0.02f, y + 12 + (y - 450) * 0.05f, rgb(170, 160, 140));
    // Street lamps.
    for (float lx : {620.0f, 720.0f}) {
        float h = lx == 620 ? 120 : 160, base = lx == 620 ? 470 : 500;
        c.rect(lx, base - h, lx + 3, base, rgb(20, 18, 28));
        c.ellipse(lx + 1.5f, base - h, 6, 3, rgb(255, 230, 170));
        c.ellipse(lx + 1.5f, base - h, 40, 40, [=](float x, float y) {
            float d = std::hypot(x - lx - 1.5f, y - (base - h)) / 40;
            return withAlpha(rgb(255, 220, 150), 0.25f * (1 - smoothstep(0, 1, d)));
        });
    }
    walkerWithGuitar(c, 470, 520, 1.4f, rgb(8, 6, 14));
    Image img = resolveScreen(c, density);
    fitLuminance(img, kNightCalm, 0.0, 0.1);
    return img;
}
