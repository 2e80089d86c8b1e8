// The room backdrop, 800x600: the boy's room seen from above at a slight angle.
//
// Floor coordinates: the player's position is the top-left corner of the
// 50x80 sprite, so his feet touch the floor at y + 78. The room bounds
// (x 240-492, y 160-336) therefore put the walkable floor at x 240-544 and
// y 232-424: the back wall stands on y 232, right behind his heels when he is
// at the top bound. Furniture is laid out in the same terms: each blocked
// area ends where the piece's front (or side) meets the boy's feet, so when
// he is stopped he stands right in front of it.
//
// Objects are drawn in a simple oblique projection: a point at floor row d
// and height h appears at screen y = d - h, so every box shows its top and
// its front face.
#include "assets.hpp"

namespace {

constexpr float kFloorTop = 232, kFloorBottom = 424, kLeft = 240, kRight = 544;
constexpr float kWallTop = 56;

// Text over the middle of the room (the pause menu) needs mid-tone pixels,
// and the message lines along the bottom need a very dark band. The palette
// is chosen for that; fitLuminance() at the end enforces it exactly.

Shader woodGrain(Col base, int seed, float stretch = 0.05f) {
    return [=](float x, float y) {
        float g = fbm(x * stretch, y * 0.55f, seed, 3);
        float streak = 0.5f + 0.5f * std::sin((x * 0.09f + g * 6.0f));
        return shade(base, 0.88f + 0.12f * g + 0.06f * streak);
    };
}

// A box resting on the floor: x0..x1 wide, from floor row dBack to dFront, from height h0 to h1.
void box(Canvas& c, float x0, float x1, float dBack, float dFront, float h0, float h1, const Shader& top, const Shader& front) {
    c.rect(x0, dBack - h1, x1, dFront - h1, top);
    c.rect(x0, dFront - h1, x1, dFront - h0, front);
}

// Soft contact shadow on the floor in front of and around a piece of furniture.
void floorShadow(Canvas& c, float x0, float x1, float d0, float d1, float spread, float strength) {
    c.rect(x0 - spread, d0 - spread, x1 + spread, d1 + spread, [=](float x, float y) {
        float dx = std::max({x0 - x, 0.0f, x - x1}) / spread;
        float dy = std::max({d0 - y, 0.0f, y - d1}) / spread;
        float d = std::sqrt(dx * dx + dy * dy);
        return withAlpha(rgb(20, 12, 8), strength * (1 - smoothstep(0, 1, d)));
    });
}

void drawOutside(Canvas& c) {
    c.rect(0, 0, 800, 600, [](float x, float y) {
        float v = 0.85f + 0.15f * fbm(x * 0.01f, y * 0.01f, 7, 3);
        // Slightly lighter around the room so it does not float in pure black.
        float dx = (x - 392) / 420, dy = (y - 240) / 330;
        float glow = std::max(0.0f, 1 - std::sqrt(dx * dx + dy * dy));
        return shade(rgb(20, 21, 32), v * (0.9f + 0.5f * glow));
    });
}

void drawWalls(Canvas& c) {
    // Back wall with faint striped wallpaper, lit from the lamp in the corner.
    c.rect(kLeft, kWallTop, kRight, kFloorTop, [](float x, float y) {
        Col base = rgb(112, 132, 146);
        float stripe = (static_cast<int>(std::floor((x - kLeft) / 8)) % 2) ? 1.0f : 0.965f;
        float n = 0.97f + 0.03f * fbm(x * 0.2f, y * 0.2f, 11, 2);
        float dl = std::hypot(x - 438, (y - 138) * 1.3f);
        float lamp = 0.10f * std::max(0.0f, 1 - dl / 110);
        float low = 0.94f + 0.06f * ((y - kWallTop) / (kFloorTop - kWallTop));  // a little darker up at the ceiling
        return shade(base, stripe * n * low * (1 + lamp));
    });
    // Baseboard.
    c.rect(kLeft, kFloorTop - 9, kRight, kFloorTop, woodGrain(rgb(134, 100, 72), 5));
    c.rect(kLeft, kFloorTop - 9, kRight, kFloorTop - 8, rgb(160, 124, 92));
    // Tops of the walls (their thickness seen from above) around the room.
    Col cap = rgb(128, 120, 112);  // mid-tone: the pause note runs across the right wall
    c.rect(kLeft - 14, kWallTop - 12, kRight + 14, kWallTop, cap);
    c.rect(kLeft - 14, kWallTop - 12, kLeft, kFloorBottom + 14, cap);
    c.rect(kRight, kWallTop - 12, kRight + 14, kFloorBottom + 14, cap);
    c.rect(kLeft - 14, kFloorBottom, kRight + 14, kFloorBottom + 14, cap);
    // Inner edges of the caps a bit darker, so the walls read as thick.
    c.rect(kLeft - 2, kWallTop, kLeft, kFloorBottom, rgb(98, 92, 86));
    c.rect(kRight, kWallTop, kRight + 2, kFloorBottom, rgb(98, 92, 86));
    c.rect(kLeft, kFloorBottom, kRight, kFloorBottom + 2, rgb(98, 92, 86));
    c.rect(kLeft - 14, kWallTop - 12, kRight + 14, kWallTop - 11, rgb(70, 66, 62));
    c.rect(kLeft - 14, kWallTop - 12, kLeft - 13, kFloorBottom + 14, rgb(70, 66, 62));
    c.rect(kRight + 13, kWallTop - 12, kRight + 14, kFloorBottom + 14, rgb(70, 66, 62));
    c.rect(kLeft - 14, kFloorBottom + 13, kRight + 14, kFloorBottom + 14, rgb(70, 66, 62));
    // Shade where the side walls rise just outside the view.
    c.rect(kLeft, kWallTop, kLeft + 10, kFloorBottom, [](float x, float) {
        return withAlpha(rgb(0, 0, 0), 0.22f * (1 - (x - kLeft) / 10));
    });
    c.rect(kRight - 10, kWallTop, kRight, kFloorBottom, [](float x, float) {
        return withAlpha(rgb(0, 0, 0), 0.22f * (1 - (kRight - x) / 10));
    });
}

void drawFloor(Canvas& c) {
    constexpr float plank = 12;
    c.rect(kLeft, kFloorTop, kRight, kFloorBottom, [](float x, float y) {
        int row = static_cast<int>(std::floor((y - kFloorTop) / plank));
        float off = hashf(row, 0, 31) * 120;
        int seg = static_cast<int>(std::floor((x + off) / 120));
        float tone = 0.92f + 0.14f * hashf(row, seg, 32);
        Col base = rgb(152, 106, 68);
        float g = fbm(x * 0.03f + seg * 13.0f, y * 0.7f, 33, 3);
        Col col = shade(base, tone * (0.9f + 0.16f * g));
        float fy = y - kFloorTop - row * plank;
        float fx = std::fmod(x + off, 120.0f);
        if (fy < 0.9f) col = shade(col, 0.8f);
        else if (fy < 1.8f) col = shade(col, 1.06f);
        if (fx < 0.9f) col = shade(col, 0.8f);
        // Light from the window and the lamp in the top right, darker at the far corners.
        float dl = std::hypot((x - 470) / 260, (y - 250) / 200);
        return shade(col, 1.08f - 0.16f * std::min(1.0f, dl));
    });
}

void drawRug(Canvas& c) {
    float x0 = 318, x1 = 494, y0 = 290, y1 = 412;
    floorShadow(c, x0, x1, y0 + 2, y1 + 1, 3, 0.3f);
    c.roundRect(x0, y0, x1, y1, 4, [=](float x, float y) {
        float bx = std::min(x - x0, x1 - x), by = std::min(y - y0, y1 - y);
        float b = std::min(bx, by);
        Col field = rgb(72, 112, 128);  // teal
        Col band = rgb(160, 126, 88);  // muted ochre border
        Col edge = rgb(150, 82, 68);
        float n = 0.94f + 0.06f * fbm(x * 0.5f, y * 0.5f, 41, 2);
        if (b < 3) return shade(edge, n);
        if (b < 9) {
            // small diamonds along the border
            float t = (bx < by) ? y : x;
            float dd = std::fabs(std::fmod(t, 10.0f) - 5) + std::fabs(b - 6) * 1.6f;
            return shade(dd < 3.2f ? edge : band, n);
        }
        if (b < 10.5f) return shade(band, n * 0.9f);
        // central medallion
        float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2 + 30;
        float md = std::fabs(x - cx) / 40 + std::fabs(y - cy) / 22;
        if (md < 1 && md > 0.8f) return shade(band, n);
        if (md < 0.45f) return shade(edge, n * 1.1f);
        return shade(field, n);
    });
}

void drawDoor(Canvas& c) {
    float x0 = 266, x1 = 316, top = 138;
    // Mat in front of the door.
    c.roundRect(272, 234, 312, 246, 2, [](float x, float y) {
        float n = 0.92f + 0.08f * hashf(int(x * 2), int(y * 2), 51);
        return shade(rgb(128, 118, 96), n);
    });
    Col frame = rgb(178, 140, 98);
    c.rect(x0 - 3, top - 3, x1 + 3, kFloorTop, frame);
    c.rect(x0 - 3, top - 3, x1 + 3, top - 2, shade(frame, 1.12f));
    c.rect(x0, top, x1, kFloorTop, woodGrain(rgb(150, 108, 72), 52, 0.5f));
    // Raised panels.
    for (auto [py0, py1] : {std::pair{146.0f, 180.0f}, std::pair{188.0f, 226.0f}}) {
        c.rect(x0 + 7, py0, x1 - 7, py1, rgb(128, 90, 60));
        c.rect(x0 + 8, py0 + 1, x1 - 8, py1 - 1, woodGrain(rgb(158, 116, 80), 53, 0.5f));
    }
    // Handle on the right.
    c.ellipse(x1 - 7, 186, 3.2f, 3.2f, rgb(120, 96, 40));
    c.ellipse(x1 - 7.4f, 185.4f, 2.4f, 2.4f, rgb(228, 196, 104));
    c.rect(x1 - 14, 185, x1 - 7, 187.5f, rgb(210, 178, 90));
}

void drawBookshelf(Canvas& c) {
    float x0 = 320, x1 = 354, dBack = kFloorTop, dFront = kFloorTop + 8, h = 74;
    floorShadow(c, x0, x1, dFront - 2, dFront + 1, 3, 0.35f);
    Col wood = rgb(146, 106, 72);
    box(c, x0, x1, dBack, dFront, 0, h, woodGrain(shade(wood, 1.15f), 61), woodGrain(wood, 62));
    float fy0 = dFront - h;
    // Three compartments with books.
    Rng rng(62);
    const Col spines[] = {rgb(150, 64, 58), rgb(64, 98, 140), rgb(176, 150, 80), rgb(70, 122, 90),
                          rgb(180, 172, 150), rgb(120, 80, 130), rgb(190, 110, 60)};
    for (int s = 0; s < 3; ++s) {
        float sy0 = fy0 + 4 + s * 22.5f, sy1 = sy0 + 19;
        c.rect(x0 + 3, sy0, x1 - 3, sy1, rgb(72, 52, 38));
        float bx = x0 + 3.5f;
        while (bx < x1 - 5) {
            float bw = rng.range(2.6f, 4.6f);
            float bh = rng.range(13, 18.5f);
            Col col = spines[rng.irange(0, 6)];
            if (bx + bw > x1 - 3.5f) break;
            c.rect(bx, sy1 - bh, bx + bw, sy1, col);
            c.rect(bx, sy1 - bh + 2, bx + bw, sy1 - bh + 3, shade(col, 1.35f));
            bx += bw + 0.4f;
        }
    }
}

void drawPosters(Canvas& c) {
    // A 合格 (pass) banner above the bookshelf: the reminder every exam student hangs up.
    c.rect(323, 92, 353, 148, withAlpha(rgb(0, 0, 0), 0.25f));
    c.rect(321, 90, 351, 146, rgb(236, 230, 214));
    c.rect(321, 90, 351, 94, rgb(190, 40, 40));
    static Mask goukaku = textMask("合", 22 * 3);
    static Mask goukaku2 = textMask("格", 22 * 3);
    paintMask(c, goukaku, 336, 108, Canvas::solid(rgb(190, 30, 30)));
    paintMask(c, goukaku2, 336, 131, Canvas::solid(rgb(190, 30, 30)));
    // A band poster above the wardrobe: a guitar on a night-blue ground.
    float px0 = 368, px1 = 416, py0 = 66, py1 = 124;
    c.rect(px0 + 2, py0 + 2, px1 + 2, py1 + 2, withAlpha(rgb(0, 0, 0), 0.25f));
    c.rect(px0, py0, px1, py1, linearGrad({0, py0}, {0, py1}, rgb(40, 36, 80), rgb(140, 60, 90)));
    c.ellipse(px0 + 36, py0 + 14, 6, 6, rgb(250, 220, 150));
    // guitar body, tilted
    auto rot = [](P p, P o, float a) {
        float s = std::sin(a), co = std::cos(a);
        return P{o.x + (p.x - o.x) * co - (p.y - o.y) * s, o.y + (p.x - o.x) * s + (p.y - o.y) * co};
    };
    P o{392, 100};
    float a = -0.5f;
    c.capsule(rot({392, 74}, o, a), rot({392, 100}, o, a), 1.4f, 1.4f, Canvas::solid(rgb(60, 34, 20)));
    P b1 = rot({392, 101}, o, a), b2 = rot({392, 110}, o, a);
    c.ellipse(b1.x, b1.y, 6.5f, 6.5f, rgb(214, 120, 50));
    c.ellipse(b2.x, b2.y, 8.5f, 8.0f, rgb(214, 120, 50));
    c.ellipse(b1.x, b1.y + 1, 2.2f, 2.2f, rgb(40, 20, 14));
    P head = rot({392, 72}, o, a);
    c.ellipse(head.x, head.y, 2.2f, 3.2f, rgb(60, 34, 20));
    c.rect(px0 + 4, py1 - 7, px1 - 4, py1 - 5, rgb(240, 230, 210));
    // Small clock between the door and the wall edge.
    c.ellipse(291, 100, 10, 10, rgb(90, 80, 70));
    c.ellipse(291, 100, 8.5f, 8.5f, rgb(240, 236, 226));
    c.line({291, 100}, {291, 94}, 1.2f, rgb(40, 40, 40));
    c.line({291, 100}, {296, 102}, 1.0f, rgb(40, 40, 40));
    // Calendar right of the door, with exam day circled.
    c.rect(246, 112, 262, 134, rgb(230, 226, 216));
    c.rect(246, 112, 262, 117, rgb(80, 110, 150));
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 3; ++k) c.rect(248 + k * 5, 120 + r * 3.4f, 250.5f + k * 5, 121.4f + r * 3.4f, rgb(120, 120, 120));
    c.ellipse(258.2f, 127.6f, 2.4f, 2.2f, withAlpha(rgb(210, 40, 40), 0.9f));
    c.ellipse(258.2f, 127.6f, 1.6f, 1.4f, rgb(230, 226, 216));
}

void drawWardrobe(Canvas& c) {
    float x0 = 356, x1 = 428, dBack = kFloorTop, dFront = 256, h = 102;
    floorShadow(c, x0, x1, dFront - 3, dFront + 1, 4, 0.4f);
    Col wood = rgb(138, 100, 70);
    box(c, x0, x1, dBack, dFront, 0, h, woodGrain(shade(wood, 1.18f), 71, 0.08f), [=](float x, float y) {
        Col col = woodGrain(wood, 72, 0.5f)(x, y);
        return shade(col, 1.05f - 0.1f * ((y - (dFront - h)) / h));
    });
    float fy0 = dFront - h, fy1 = dFront;
    // Plinth, crown and the two doors with their seam and handles.
    c.rect(x0, fy1 - 6, x1, fy1, rgb(112, 80, 56));
    c.rect(x0, fy0, x1, fy0 + 4, rgb(154, 114, 80));
    c.rect(x0 + 3, fy0 + 7, x0 + 35, fy1 - 9, rgb(120, 86, 60));
    c.rect(x0 + 37, fy0 + 7, x1 - 3, fy1 - 9, rgb(120, 86, 60));
    c.rect(x0 + 4, fy0 + 8, x0 + 34, fy1 - 10, woodGrain(rgb(146, 106, 74), 73, 0.5f));
    c.rect(x0 + 38, fy0 + 8, x1 - 4, fy1 - 10, woodGrain(rgb(146, 106, 74), 74, 0.5f));
    c.rect(x0 + 35.5f, fy0 + 6, x0 + 36.5f, fy1 - 8, rgb(96, 68, 48));
    for (float hx : {x0 + 31.0f, x0 + 41.0f}) {
        c.roundRect(hx - 1.2f, 196, hx + 1.2f, 214, 1.2f, rgb(110, 100, 90));
        c.roundRect(hx - 0.8f, 196.5f, hx + 0.4f, 213, 0.8f, rgb(188, 176, 160));
    }
    // A school bag leaning on its right side.
    c.roundRect(x1 - 12, dFront - 16, x1 + 2, dFront + 2, 3, rgb(60, 56, 62));
    c.roundRect(x1 - 11, dFront - 15, x1 + 1, dFront - 9, 2, rgb(84, 78, 88));
}

void drawLamp(Canvas& c) {
    float cx = 438;
    c.ellipse(cx, 244, 7, 2.6f, withAlpha(rgb(20, 12, 8), 0.35f));
    c.ellipse(cx, 242, 6, 2.2f, rgb(120, 114, 108));
    c.rect(cx - 0.9f, 150, cx + 0.9f, 242, rgb(132, 126, 118));
    // Warm glow on the wall around the shade.
    c.ellipse(cx, 138, 46, 40, [=](float x, float y) {
        float d = std::hypot((x - cx) / 46, (y - 138) / 40);
        return withAlpha(rgb(255, 210, 140), 0.28f * (1 - smoothstep(0, 1, d)));
    });
    c.poly({{cx - 7, 128}, {cx + 7, 128}, {cx + 10, 151}, {cx - 10, 151}}, linearGrad({cx - 10, 0}, {cx + 10, 0}, rgb(255, 238, 196), rgb(232, 200, 150)));
    c.ellipse(cx, 151, 10, 1.6f, rgb(255, 244, 210));
}

void drawWindow(Canvas& c) {
    float x0 = 464, x1 = 530, y0 = 92, y1 = 176;
    c.rect(x0 - 4, y0 - 4, x1 + 4, y1 + 6, rgb(214, 210, 200));
    // Evening sky with the town's lights.
    c.rect(x0, y0, x1, y1, [=](float x, float y) {
        float t = (y - y0) / (y1 - y0);
        Col sky = t < 0.6f ? mix(rgb(40, 56, 110), rgb(120, 104, 160), t / 0.6f) : mix(rgb(120, 104, 160), rgb(240, 160, 110), (t - 0.6f) / 0.4f);
        float roof = y1 - 10 - 14 * hashf(int((x - x0) / 7), 0, 81);
        if (y > roof) {
            Col b = rgb(34, 36, 58);
            int wx = int((x - x0) / 3), wy = int((y - roof) / 3);
            if (hashf(wx, wy, 82) > 0.82f && int(x) % 3 && int(y) % 3) b = rgb(255, 214, 140);
            return b;
        }
        float star = hashf(int(x * 1.5f), int(y * 1.5f), 83) > 0.995f && t < 0.5f ? 1.0f : 0.0f;
        return mix(sky, rgb(255, 255, 240), star);
    });
    c.rect(x0, (y0 + y1) / 2 - 1, x1, (y0 + y1) / 2 + 1, rgb(214, 210, 200));
    c.rect((x0 + x1) / 2 - 1, y0, (x0 + x1) / 2 + 1, y1, rgb(214, 210, 200));
    c.rect(x0 - 6, y1 + 4, x1 + 6, y1 + 8, rgb(196, 190, 178));  // sill
    // Curtains gathered at both sides.
    for (int side = 0; side < 2; ++side) {
        float cx0 = side ? x1 - 4 : x0 - 12, cx1 = side ? x1 + 12 : x0 + 4;
        c.rect(cx0, y0 - 8, cx1, y1 + 14, [=](float x, float) {
            float f = 0.82f + 0.18f * std::sin((x - cx0) * 1.4f);
            return shade(rgb(96, 132, 104), f);
        });
    }
    c.rect(x0 - 16, y0 - 10, x1 + 16, y0 - 7, rgb(150, 140, 128));  // rail
}

void drawBed(Canvas& c) {
    float x0 = 448, x1 = kRight, dBack = kFloorTop, dFront = 272;
    floorShadow(c, x0, x1, dFront - 3, dFront + 1, 4, 0.45f);
    Col frame = rgb(150, 112, 78);
    // Frame box, then mattress, sheet, pillow and blanket.
    box(c, x0, x1, dBack, dFront, 0, 12, woodGrain(frame, 91), woodGrain(shade(frame, 0.85f), 92, 0.5f));
    float top = 22;
    box(c, x0 + 1, x1 - 8, dBack, dFront - 1, 12, top, Canvas::solid(rgb(222, 222, 214)), Canvas::solid(rgb(196, 196, 190)));
    // Pillow near the headboard (right).
    c.roundRect(508, dBack - top + 6, 532, dFront - top - 8, 5, linearGrad({508, 0}, {532, 0}, rgb(246, 244, 236), rgb(214, 212, 204)));
    c.rect(511, dBack - top + 18, 529, dBack - top + 19, rgb(200, 198, 190));
    // Blanket over the rest, hanging over the front edge.
    float bx0 = x0 - 1, bx1 = 504;
    c.roundRect(bx0, dBack - top + 2, bx1, dFront - 3, 4, [=](float x, float y) {
        Col base = rgb(104, 128, 170);
        float fold = 0.94f + 0.06f * std::sin(x * 0.3f + std::sin(y * 0.15f) * 2.0f);
        float t = clamp01((y - (dBack - top)) / (dFront - dBack));
        // The top of the blanket catches the light, the part hanging over the edge is in shade.
        Col col = y < dFront - top ? shade(base, fold * (1.08f - 0.1f * t)) : shade(base, fold * 0.78f);
        // faint plaid
        if (std::fmod(std::fabs(x - bx0), 14.0f) < 1.0f || std::fmod(std::fabs(y - dBack), 14.0f) < 1.0f) col = shade(col, 1.08f);
        return col;
    });
    c.rect(bx0, dFront - top - 1, bx1, dFront - top + 1, rgb(78, 94, 132));  // front fold of the blanket
    c.rect(bx1 - 2, dBack - top + 3, bx1, dFront - 4, rgb(230, 230, 222));   // turned-down edge
    // Headboard against the right wall.
    box(c, x1 - 8, x1, dBack, dFront, 0, 46, woodGrain(shade(frame, 1.2f), 93), woodGrain(frame, 94, 0.5f));
    c.rect(x1 - 8, dFront - 46, x1 - 7, dFront, shade(frame, 0.7f));
}

void drawTv(Canvas& c) {
    // Low stand along the left wall.
    float x0 = kLeft, x1 = 272, dBack = 292, dFront = 368, h = 20;
    floorShadow(c, x0, x1, dFront - 3, dFront + 1, 4, 0.45f);
    floorShadow(c, x1 - 1, x1 + 1, dBack - h, dFront, 3, 0.3f);
    box(c, x0, x1, dBack, dFront, 0, h, woodGrain(rgb(92, 72, 60), 101), woodGrain(rgb(72, 56, 48), 102));
    c.rect(x0 + 3, dFront - h + 4, x1 - 3, dFront - 3, rgb(46, 36, 32));
    c.rect(x0 + 5, dFront - h + 6, x0 + 14, dFront - 5, rgb(120, 118, 128));  // game console on the shelf
    c.rect(x0 + 16, dFront - h + 10, x1 - 5, dFront - 5, rgb(80, 70, 64));
    // The television on the stand, turned towards the room at an angle so
    // its screen shows both to the viewer and to someone standing beside it.
    P bl{245, 306}, br{270, 318};  // bottom edge of the face (left-back, right-front)
    float th = 30;                 // face height
    c.rect(253, 312, 263, 322, rgb(36, 36, 40));  // foot
    c.ellipse(258, 322, 8, 2.2f, rgb(36, 36, 40));
    c.poly({{bl.x - 4, bl.y - th - 3}, {bl.x, bl.y - th}, {bl.x, bl.y}, {bl.x - 4, bl.y - 3}}, rgb(58, 58, 66));  // side
    c.poly({{bl.x - 4, bl.y - th - 3}, {br.x - 4, br.y - th - 3}, {br.x, br.y - th}, {bl.x, bl.y - th}}, rgb(70, 70, 78));  // top
    c.poly({{bl.x, bl.y - th}, {br.x, br.y - th}, br, bl}, rgb(26, 26, 30));  // bezel
    c.poly({{bl.x + 1.6f, bl.y - th + 2.4f}, {br.x - 1.6f, br.y - th + 1.6f}, {br.x - 1.6f, br.y - 3.2f}, {bl.x + 1.6f, bl.y - 2.4f}},
           [=](float x, float y) {
               // A dim programme on screen: studio blue with a lighter horizon.
               float t = clamp01((y - (bl.y - th) - (x - bl.x) * 0.48f) / th);
               Col col = mix(rgb(80, 130, 176), rgb(36, 58, 96), t);
               col = mix(col, rgb(170, 206, 226), 0.45f * std::max(0.0f, 1 - std::fabs(t - 0.55f) * 7));
               return col;
           });
    c.poly({{bl.x + 1.6f, bl.y - th + 2.4f}, {bl.x + 9, bl.y - th + 6}, {bl.x + 1.6f, bl.y - th + 14}}, withAlpha(rgb(255, 255, 255), 0.18f));
    // A small plant at the front end of the stand and a speaker at the back.
    c.roundRect(247, 340, 257, 350, 2, rgb(176, 110, 76));
    for (int k = 0; k < 6; ++k) c.ellipse(252 + std::cos(k * 1.05f) * 5, 336 + std::sin(k * 1.05f) * 3.2f - 2, 4, 2.5f, rgb(70, 130, 80));
    c.roundRect(246, 276, 256, 296, 2, rgb(44, 44, 50));
    c.ellipse(251, 288, 3, 3, rgb(80, 80, 90));
    // Remote on the stand top.
    c.roundRect(262, dFront - h - 30, 266, dFront - h - 20, 1, rgb(50, 50, 56));
    // Glow of the screen on the floor beside the stand.
    c.ellipse(x1 + 16, 320, 30, 30, [=](float x, float y) {
        float d = std::hypot((x - x1 - 16) / 30, (y - 320) / 30);
        return withAlpha(rgb(120, 170, 230), 0.10f * (1 - smoothstep(0, 1, d)));
    });
}

void drawDesk(Canvas& c) {
    float x0 = 372, x1 = 436, dBack = 306, dFront = 366, h = 30;
    floorShadow(c, x0, x1, dFront - 3, dFront + 1, 4, 0.45f);
    Col wood = rgb(160, 120, 84);
    float ty0 = dBack - h, ty1 = dFront - h;
    // Legs (visible under the front edge) and the front face with a drawer.
    box(c, x0, x1, dBack, dFront, 0, h, woodGrain(shade(wood, 1.12f), 111, 0.06f), Canvas::solid(rgb(0, 0, 0)));
    c.rect(x0, ty1, x1, dFront, rgb(96, 70, 52));  // shadow under the top between the legs
    c.rect(x0, ty1, x0 + 5, dFront, woodGrain(shade(wood, 0.85f), 112, 0.5f));
    c.rect(x1 - 5, ty1, x1, dFront, woodGrain(shade(wood, 0.85f), 113, 0.5f));
    c.rect(x0, ty1, x1, ty1 + 4, shade(wood, 0.8f));
    c.rect(x0 + 5, ty1 + 4, x1 - 5, ty1 + 12, woodGrain(shade(wood, 0.9f), 114, 0.5f));
    c.roundRect(400, ty1 + 7, 408, ty1 + 9, 1, rgb(200, 180, 130));
    // A chair tucked in, seen only by its back rest above the front edge.
    // Stack of textbooks (left back corner).
    const Col covers[] = {rgb(170, 70, 60), rgb(60, 100, 150), rgb(90, 140, 100), rgb(190, 160, 70)};
    for (int i = 0; i < 4; ++i) {
        float bx0 = x0 + 4 + (i % 2), bx1 = bx0 + 20 - i, by = ty0 + 16 - i * 3.2f;
        c.rect(bx0, by - 10, bx1, by, shade(covers[i], 1.1f));
        c.rect(bx0, by, bx1, by + 3, covers[i]);
        c.rect(bx0 + 1, by + 0.8f, bx1 - 0.5f, by + 2.2f, rgb(200, 196, 184));
    }
    // Open notebook in the middle, with writing lines.
    float nx0 = 392, nx1 = 426, ny0 = ty0 + 24, ny1 = ty0 + 46;
    c.rect(nx0 + 1, ny0 + 1, nx1 + 1, ny1 + 1, withAlpha(rgb(0, 0, 0), 0.25f));
    c.rect(nx0, ny0, nx1, ny1, rgb(196, 192, 180));
    c.rect((nx0 + nx1) / 2 - 0.5f, ny0, (nx0 + nx1) / 2 + 0.5f, ny1, rgb(150, 146, 136));
    for (float ly = ny0 + 4; ly < ny1 - 2; ly += 3.2f) {
        c.rect(nx0 + 2, ly, nx0 + 15, ly + 0.6f, rgb(96, 96, 120));
        c.rect(nx0 + 19, ly, nx1 - 2 - (int(ly) % 3) * 3, ly + 0.6f, rgb(96, 96, 120));
    }
    // Pencil and eraser.
    c.line({nx1 + 2, ny0 + 4}, {nx1 + 6, ny1 - 2}, 1.4f, rgb(220, 176, 60));
    c.roundRect(x0 + 6, ny1 - 6, x0 + 12, ny1 - 2, 1, rgb(230, 226, 220));
    // Desk lamp at the right back corner, switched on.
    c.ellipse(x1 - 9, ty0 + 14, 5, 2, rgb(60, 60, 64));
    c.line({x1 - 9, ty0 + 14}, {x1 - 12, ty0 + 2}, 1.5f, rgb(70, 70, 76));
    c.line({x1 - 12, ty0 + 2}, {x1 - 20, ty0 + 6}, 1.5f, rgb(70, 70, 76));
    c.ellipse(x1 - 20, ty0 + 8, 5, 3, rgb(70, 120, 100));
    c.ellipse(x1 - 22, ty0 + 26, 16, 12, [=](float x, float y) {
        float d = std::hypot((x - (x1 - 22)) / 16, (y - (ty0 + 26)) / 12);
        return withAlpha(rgb(255, 236, 180), 0.18f * (1 - smoothstep(0, 1, d)));
    });
    // Wooden chair pushed under the desk front.
    c.roundRect(392, ty1 - 2, 418, ty1 + 3, 1.5f, rgb(120, 86, 58));
}

}  // namespace

Image makeRoom() {
    Canvas c(kScreenW, kScreenH, 3);
    drawOutside(c);
    drawWalls(c);
    drawFloor(c);
    drawRug(c);
    drawPosters(c);
    drawDoor(c);
    drawBookshelf(c);
    drawWardrobe(c);
    drawLamp(c);
    drawWindow(c);
    drawBed(c);
    drawTv(c);
    drawDesk(c);
    Image img{kScreenW, kScreenH, c.resolve()};
    // The pause menu: heading and note in white, its entries in white or black.
    fitLuminance(img, 300, 180, 385, 210, 0.0, 0.27);
    fitLuminance(img, 300, 210, 472, 330, 0.115, 0.27);
    fitLuminance(img, 330, 330, 655, 360, 0.0, 0.27);
    // Message window area: white and grey text.
    fitLuminance(img, 48, 478, 782, 540, 0.0, 0.03);
    return img;
}
