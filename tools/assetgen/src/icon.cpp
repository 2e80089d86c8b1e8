// The desktop icon: the boy of the game, painted at three times his size so
// he stays sharp, standing in the warm light of his desk lamp at night.
#include "assets.hpp"

namespace {

constexpr int kIcon = 256;
constexpr int kScale = 3;

// Straight-alpha "over" of `src` onto `dst` at (ox, oy).
void over(Image& dst, const Image& src, int ox, int oy) {
    for (int y = 0; y < src.h; ++y) {
        const int dy = oy + y;
        if (dy < 0 || dy >= dst.h) continue;
        for (int x = 0; x < src.w; ++x) {
            const int dx = ox + x;
            if (dx < 0 || dx >= dst.w) continue;
            const uint8_t* s = &src.rgba[(size_t(y) * src.w + x) * 4];
            uint8_t* d = &dst.rgba[(size_t(dy) * dst.w + dx) * 4];
            const float sa = s[3] / 255.0f, da = d[3] / 255.0f;
            const float oa = sa + da * (1 - sa);
            if (oa <= 0) continue;
            for (int i = 0; i < 3; ++i)
                d[i] = static_cast<uint8_t>(std::lround((s[i] * sa + d[i] * da * (1 - sa)) / oa));
            d[3] = static_cast<uint8_t>(std::lround(oa * 255));
        }
    }
}

}  // namespace

Image makeIcon() {
    Canvas c(kIcon, kIcon, 4, Col{0, 0, 0, 0});
    const float r = 44;
    // Night room: deep blue, a little lighter at the top.
    c.roundRect(4, 4, 252, 252, r, linearGrad({0, 4}, {0, 252}, rgb(52, 62, 112), rgb(22, 24, 48)));
    // The lamp's glow behind him.
    c.roundRect(4, 4, 252, 252, r, [](float x, float y) {
        const float dx = (x - 128) / 110, dy = (y - 120) / 120;
        const float t = clamp01(1 - std::sqrt(dx * dx + dy * dy));
        return withAlpha(rgb(255, 196, 120), 0.75f * t * t);
    });
    // Wooden floor under his feet.
    c.roundRect(4, 4, 252, 252, r, [](float x, float y) {
        if (y < 206) return Col{0, 0, 0, 0};
        const float grain = 0.92f + 0.08f * fbm(x * 0.05f, y * 0.4f, 7, 3);
        return shade(rgb(150, 108, 70), grain * (y < 209 ? 0.75f : 1.0f));
    });
    Image icon{kIcon, kIcon, c.resolve()};
    const Image boy = makePlayer(PlayerDir::Down, 0, kScale);
    // Feet (row 78 of the sprite) on the floor, a little below its edge.
    over(icon, boy, (kIcon - boy.w) / 2, 234 - 78 * kScale + 8);
    return icon;
}
