// The player: a high-school boy in a black gakuran, 50x80 pixels.
//
// Each part is drawn twice: first grown by an outline width in a near-black
// ink, then in its own colours. The dark outline keeps the dark uniform
// readable on the wooden floor and on the rug.
#include "assets.hpp"

namespace {

const Col kInk = rgb(16, 14, 20);
const Col kCloth = rgb(40, 43, 58);
const Col kClothLight = rgb(66, 71, 94);
const Col kClothDark = rgb(26, 28, 38);
const Col kTrousers = rgb(34, 36, 50);
const Col kSkin = rgb(246, 210, 178);
const Col kSkinShade = rgb(224, 176, 142);
const Col kHair = rgb(36, 30, 32);
const Col kHairLight = rgb(86, 74, 76);
const Col kGold = rgb(222, 184, 84);
const Col kCollarWhite = rgb(236, 236, 240);
const Col kShoe = rgb(58, 40, 32);
const Col kShoeLight = rgb(104, 76, 60);

// Painter that grows every shape by `g` and can force one colour, for the outline pass.
struct Pen {
    Canvas& c;
    float g = 0;
    bool ink = false;
    Col pick(Col col) const { return ink ? kInk : col; }
    void ell(float cx, float cy, float rx, float ry, Col col) const { c.ellipse(cx, cy, rx + g, ry + g, pick(col)); }
    void cap(P a, P b, float ra, float rb, Col col) const { c.capsule(a, b, ra + g, rb + g, Canvas::solid(pick(col))); }
    void rr(float x0, float y0, float x1, float y1, float r, Col col) const {
        c.roundRect(x0 - g, y0 - g, x1 + g, y1 + g, r + g, pick(col));
    }
    // Shaded fill: lighter towards the upper left, as if lit by the ceiling light.
    void rrShaded(float x0, float y0, float x1, float y1, float r, Col col) const {
        if (ink) return rr(x0, y0, x1, y1, r, col);
        c.roundRect(x0, y0, x1, y1, r, [=](float x, float y) {
            float t = clamp01(((x - x0) / (x1 - x0)) * 0.7f + ((y - y0) / (y1 - y0)) * 0.3f);
            return mix(shade(col, 1.25f), shade(col, 0.8f), t);
        });
    }
};

// phase: 0 still, +1 walk pose A, -1 walk pose B.
void drawFront(Canvas& c, int phase, bool back) {
    float bob = phase ? -1.0f : 0.0f;
    // Which leg steps out: A = the boy's right leg (image left), B = his left leg.
    float lFoot = 0, rFoot = 0, lHand = 0, rHand = 0;
    if (phase == 1) lFoot = 1.0f, rFoot = -3.0f, lHand = -2.5f, rHand = 1.5f;
    if (phase == -1) lFoot = -3.0f, rFoot = 1.0f, lHand = 1.5f, rHand = -2.5f;
    if (back) std::swap(lFoot, rFoot);  // seen from behind, the forward foot is the one further away

    c.ellipse(25, 77.2f, 13.5f, 3.0f, withAlpha(rgb(0, 0, 0), 0.32f));
    for (int pass = 0; pass < 2; ++pass) {
        Pen p{c, pass == 0 ? 1.0f : 0.0f, pass == 0};
        // legs and shoes
        p.cap({20.5f, 50 + bob}, {20.5f, 72.0f + lFoot}, 4.3f, 3.6f, kTrousers);
        p.cap({29.5f, 50 + bob}, {29.5f, 72.0f + rFoot}, 4.3f, 3.6f, kTrousers);
        p.ell(20.0f, 75.0f + lFoot, 4.6f, 2.8f, kShoe);
        p.ell(30.0f, 75.0f + rFoot, 4.6f, 2.8f, kShoe);
        // arms (behind the torso edges)
        p.cap({15.0f, 30 + bob}, {13.0f + (lHand < 0 ? 1.5f : -0.5f), 47.5f + bob + lHand}, 3.8f, 3.2f, kCloth);
        p.cap({35.0f, 30 + bob}, {37.0f - (rHand < 0 ? 1.5f : -0.5f), 47.5f + bob + rHand}, 3.8f, 3.2f, kCloth);
        p.ell(13.0f + (lHand < 0 ? 1.5f : -0.5f), 50.0f + bob + lHand, 2.9f, 3.0f, kSkin);
        p.ell(37.0f - (rHand < 0 ? 1.5f : -0.5f), 50.0f + bob + rHand, 2.9f, 3.0f, kSkin);
        // torso: the gakuran jacket
        p.rrShaded(14.5f, 26.5f + bob, 35.5f, 53.5f + bob, 5.0f, kCloth);
        // neck
        if (!pass) continue;
        p.rr(22.0f, 21 + bob, 28.0f, 27 + bob, 1.5f, back ? kSkinShade : kSkinShade);
    }
    // details on the jacket
    if (!back) {
        c.rect(24.6f, 28 + bob, 25.4f, 53 + bob, kClothDark);
        for (int i = 0; i < 5; ++i) c.ellipse(25, 31.5f + i * 4.6f + bob, 1.25f, 1.25f, kGold);
        // standing collar with its thin white inner collar
        c.roundRect(19.0f, 24.0f + bob, 31.0f, 29.0f + bob, 2.0f, kClothDark);
        c.rect(19.5f, 24.0f + bob, 30.5f, 25.0f + bob, kCollarWhite);
        c.poly({{21.0f, 25.0f + bob}, {29.0f, 25.0f + bob}, {25.0f, 29.5f + bob}}, kSkinShade);
        // pockets
        c.rect(16.5f, 44 + bob, 21.5f, 44.8f + bob, kClothLight);
        c.rect(28.5f, 44 + bob, 33.5f, 44.8f + bob, kClothLight);
    } else {
        c.roundRect(19.0f, 24.0f + bob, 31.0f, 29.0f + bob, 2.0f, kClothDark);
        c.rect(24.6f, 30 + bob, 25.4f, 53 + bob, kClothDark);
        c.rect(15.5f, 50.5f + bob, 34.5f, 51.3f + bob, kClothDark);
    }
    // shoe highlights
    c.ellipse(19.0f, 74.3f + lFoot, 2.0f, 1.0f, kShoeLight);
    c.ellipse(29.0f, 74.3f + rFoot, 2.0f, 1.0f, kShoeLight);

    // head
    float hy = bob;
    for (int pass = 0; pass < 2; ++pass) {
        Pen p{c, pass == 0 ? 1.0f : 0.0f, pass == 0};
        p.ell(14.6f, 16.5f + hy, 1.8f, 2.6f, kSkin);  // ears
        p.ell(35.4f, 16.5f + hy, 1.8f, 2.6f, kSkin);
        p.ell(25, 14.5f + hy, 10.3f, 10.8f, back ? kHair : kSkin);
        p.ell(25, 10.8f + hy, 11.0f, 8.3f, kHair);
    }
    if (back) {
        c.ellipse(25, 15.0f + hy, 10.4f, 9.6f, kHair);
        c.ellipse(21, 8.5f + hy, 4.5f, 2.2f, kHairLight);
        c.ellipse(25, 24.2f + hy, 4.0f, 1.2f, kHair);  // nape
    } else {
        // Face below the hairline, kept inside the head's outline.
        c.fillIf(
            14, 8, 36, 26 + hy,
            [=](float x, float y) {
                float hx = (x - 25) / 10.3f, hh = (y - 14.5f - hy) / 10.8f;
                float fx = (x - 25) / 8.9f, fy = (y - 18.2f - hy) / 8.2f;
                return hx * hx + hh * hh <= 1 && fx * fx + fy * fy <= 1;
            },
            Canvas::solid(kSkin));
        // sides of the hair down to the ears, and a short fringe
        c.ellipse(16.0f, 13.0f + hy, 2.2f, 4.2f, kHair);
        c.ellipse(34.0f, 13.0f + hy, 2.2f, 4.2f, kHair);
        for (int i = 0; i < 5; ++i) {
            float x = 17.5f + i * 3.8f;
            c.poly({{x - 2.6f, 9.5f + hy}, {x + 2.6f, 9.5f + hy}, {x + 0.6f, 13.4f + hy - (i % 2) * 1.0f}}, kHair);
        }
        c.ellipse(21.5f, 6.8f + hy, 4.0f, 1.6f, kHairLight);
        // eyes with a glint, brows, mouth, cheek shadow
        for (float ex : {20.8f, 29.2f}) {
            c.ellipse(ex, 18.0f + hy, 1.35f, 1.9f, rgb(40, 30, 34));
            c.ellipse(ex + 0.4f, 17.3f + hy, 0.5f, 0.6f, rgb(255, 255, 255));
        }
        c.capsule({19.2f, 15.0f + hy}, {22.2f, 15.3f + hy}, 0.45f, 0.45f, Canvas::solid(rgb(60, 40, 40)));
        c.capsule({27.8f, 15.3f + hy}, {30.8f, 15.0f + hy}, 0.45f, 0.45f, Canvas::solid(rgb(60, 40, 40)));
        c.capsule({23.8f, 22.0f + hy}, {26.2f, 22.0f + hy}, 0.45f, 0.45f, Canvas::solid(rgb(170, 100, 90)));
        c.ellipse(25, 24.0f + hy, 6.5f, 1.0f, withAlpha(kSkinShade, 0.6f));
    }
}

void drawSide(Canvas& c, int phase) {
    float bob = phase ? -1.0f : 0.0f;
    // Legs: hip -> knee -> ankle. Pose A: near (right-hand on screen) leg forward.
    struct Leg {
        P knee, ankle;
    };
    P hip{25.5f, 51.0f + bob};
    Leg still{{25.5f, 62}, {25.5f, 72.5f}};
    Leg fwd{{29.0f, 61.5f}, {32.0f, 72.0f}};
    Leg rear{{23.0f, 62.0f}, {18.5f, 71.0f}};
    Leg nearL = phase == 0 ? still : (phase == 1 ? fwd : rear);
    Leg farL = phase == 0 ? Leg{{24.5f, 62}, {24.5f, 72.5f}} : (phase == 1 ? rear : fwd);
    // Arms swing against the near leg.
    P shoulder{25.0f, 30.0f + bob};
    P nearHand = phase == 0 ? P{25.5f, 48.5f + bob} : (phase == 1 ? P{19.0f, 46.5f + bob} : P{32.5f, 46.0f + bob});
    P farHand = phase == 0 ? P{24.0f, 48.0f + bob} : (phase == 1 ? P{31.5f, 45.5f + bob} : P{19.5f, 46.0f + bob});

    c.ellipse(25, 77.2f, 12.0f, 3.0f, withAlpha(rgb(0, 0, 0), 0.32f));
    auto leg = [&](const Pen& p, const Leg& l, Col cloth, Col shoe) {
        p.cap(hip, l.knee, 4.6f, 4.0f, cloth);
        p.cap(l.knee, l.ankle, 4.0f, 3.5f, cloth);
        p.ell(l.ankle.x + 2.0f, l.ankle.y + 2.6f, 5.0f, 2.6f, shoe);
    };
    auto arm = [&](const Pen& p, P hand, Col cloth) {
        p.cap(shoulder, hand, 3.9f, 3.2f, cloth);
        p.ell(hand.x + (hand.x - shoulder.x) * 0.12f, hand.y + 2.2f, 2.8f, 2.9f, kSkin);
    };
    for (int pass = 0; pass < 2; ++pass) {
        Pen p{c, pass == 0 ? 1.0f : 0.0f, pass == 0};
        arm(p, farHand, kClothDark);
        leg(p, farL, shade(kTrousers, 0.72f), shade(kShoe, 0.75f));
    }
    for (int pass = 0; pass < 2; ++pass) {
        Pen p{c, pass == 0 ? 1.0f : 0.0f, pass == 0};
        leg(p, nearL, kTrousers, kShoe);
        p.rrShaded(17.5f, 26.5f + bob, 33.5f, 53.5f + bob, 5.0f, kCloth);
    }
    // front edge of the jacket with its buttons, and the collar
    c.rect(30.2f, 29 + bob, 31.0f, 53 + bob, kClothDark);
    for (int i = 0; i < 5; ++i) c.ellipse(32.0f, 31.5f + i * 4.6f + bob, 1.1f, 1.2f, kGold);
    c.roundRect(20.5f, 23.5f + bob, 32.0f, 29.0f + bob, 2.0f, kClothDark);
    c.rect(27.5f, 23.5f + bob, 32.0f, 24.5f + bob, kCollarWhite);
    for (int pass = 0; pass < 2; ++pass) {
        Pen p{c, pass == 0 ? 1.0f : 0.0f, pass == 0};
        arm(p, nearHand, kCloth);
    }
    // head in profile, looking right
    for (int pass = 0; pass < 2; ++pass) {
        Pen p{c, pass == 0 ? 1.0f : 0.0f, pass == 0};
        p.ell(34.0f, 17.8f + bob, 1.6f, 1.4f, kSkin);  // nose
        p.ell(25.5f, 14.5f + bob, 9.8f, 10.8f, kSkin);
        p.ell(23.8f, 10.8f + bob, 10.6f, 8.4f, kHair);
        p.ell(20.0f, 14.0f + bob, 5.6f, 8.0f, kHair);  // back of the head
    }
    // Face: the front of the head below the hairline.
    c.fillIf(
        20, 8, 36, 26 + bob,
        [=](float x, float y) {
            float hx = (x - 25.5f) / 9.8f, hh = (y - 14.5f - bob) / 10.8f;
            float fx = (x - 29.5f) / 6.6f, fy = (y - 18.0f - bob) / 7.6f;
            return hx * hx + hh * hh <= 1 && fx * fx + fy * fy <= 1;
        },
        Canvas::solid(kSkin));
    c.ellipse(30.5f, 10.0f + bob, 3.8f, 2.4f, kHair);  // fringe over the forehead
    c.poly({{27.0f, 9 + bob}, {35.2f, 10.6f + bob}, {31.5f, 13.2f + bob}}, kHair);
    c.ellipse(24.0f, 16.8f + bob, 2.0f, 2.7f, kSkin);  // ear
    c.ellipse(24.0f, 16.8f + bob, 1.0f, 1.5f, kSkinShade);
    c.ellipse(20.0f, 7.0f + bob, 4.5f, 1.6f, kHairLight);
    c.ellipse(30.6f, 17.6f + bob, 1.2f, 1.9f, rgb(40, 30, 34));
    c.ellipse(30.9f, 16.9f + bob, 0.45f, 0.55f, rgb(255, 255, 255));
    c.capsule({29.0f, 14.4f + bob}, {32.0f, 14.6f + bob}, 0.45f, 0.45f, Canvas::solid(rgb(60, 40, 40)));
    c.capsule({31.2f, 22.0f + bob}, {33.0f, 21.8f + bob}, 0.4f, 0.4f, Canvas::solid(rgb(170, 100, 90)));
}

}  // namespace

Image makePlayer(PlayerDir dir, int phase, int scale) {
    Canvas c(kSpriteW, kSpriteH, 8 * scale, Col{0, 0, 0, 0});
    switch (dir) {
        case PlayerDir::Down: drawFront(c, phase, false); break;
        case PlayerDir::Up: drawFront(c, phase, true); break;
        case PlayerDir::Right: drawSide(c, phase); break;
    }
    return Image{kSpriteW * scale, kSpriteH * scale, c.resolve(scale)};
}
