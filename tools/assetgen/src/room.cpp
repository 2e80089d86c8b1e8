// The room backdrop, 800x600: the boy's room seen from above at a slight angle.
//
// Floor coordinates: the player's position is the top-left corner of the
// 50x80 sprite, so his feet touch the floor at y + 78. The room bounds
// (x 240-492, y 160-336) therefore put the walkable floor at x 240-544 and
// y 232-424: the back wall stands on y 232, right behind his heels when he is
// at the top bound. Furniture stands in the boxes of furniture.h, which fill
// exactly the floor the blocked areas keep his shoes off: wherever he can
// walk, his feet are on the floor, and when he is stopped he stands right
// in front of the piece.
//
// Objects are drawn in a simple oblique projection: a point at floor row d
// and height h appears at screen y = d - h, so every box shows its top and
// its front face.
#include <cstdlib>
#include <string>

#include "assets.hpp"
#include "furniture.h"
#include "text_rooms.h"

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
void box3(Canvas& c, float x0, float x1, float dBack, float dFront, float h0, float h1, const Shader& top,
          const Shader& front) {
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
        float dl = std::hypot(x - 532, (y - 130) * 1.3f);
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
    c.rect(kLeft, kWallTop, kLeft + 10, kFloorBottom,
           [](float x, float) { return withAlpha(rgb(0, 0, 0), 0.22f * (1 - (x - kLeft) / 10)); });
    c.rect(kRight - 10, kWallTop, kRight, kFloorBottom,
           [](float x, float) { return withAlpha(rgb(0, 0, 0), 0.22f * (1 - (kRight - x) / 10)); });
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
        if (fy < 0.9f)
            col = shade(col, 0.8f);
        else if (fy < 1.8f)
            col = shade(col, 1.06f);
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
        Col band = rgb(160, 126, 88);   // muted ochre border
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

// The piece of the layout table called `name`; everything painted for it is
// clipped to its box, so the table the tests read is what the picture shows.
const olvend_room::FurnitureBox& piece(const char* name) {
    for (const auto& box : olvend_room::kFurniture)
        if (std::string(box.name) == name) return box;
    std::abort();
}

void clipTo(Canvas& c, const olvend_room::FurnitureBox& box) { c.clip(box.x0, box.screenTop(), box.x1, box.front); }

void drawBookshelf(Canvas& c) {
    // An open shelf hung on the wall, two rows of books on brackets.
    const auto& box = piece("bookshelf");
    float x0 = box.x0, x1 = box.x1, top = box.screenTop() + 2, bottom = top + 62;
    c.rect(x0 + 3, top + 3, x1 - 1, bottom + 3, withAlpha(rgb(0, 0, 0), 0.22f));  // shadow on the wall
    clipTo(c, box);
    Col wood = rgb(146, 106, 72);
    c.rect(x0, top, x1 - 2, bottom, woodGrain(shade(wood, 0.7f), 61, 0.5f));  // back board
    c.rect(x0, top, x0 + 3, bottom, woodGrain(wood, 62, 0.5f));
    c.rect(x1 - 5, top, x1 - 2, bottom, woodGrain(wood, 62, 0.5f));
    Rng rng(62);
    const Col spines[] = {rgb(150, 64, 58),   rgb(64, 98, 140),  rgb(176, 150, 80), rgb(70, 122, 90),
                          rgb(180, 172, 150), rgb(120, 80, 130), rgb(190, 110, 60)};
    for (int s = 0; s < 2; ++s) {
        float sy1 = top + 28 + s * 30;  // board under this row
        float bx = x0 + 4;
        while (bx < x1 - 7) {
            float bw = rng.range(2.6f, 4.6f), bh = rng.range(16, 23);
            Col col = spines[rng.irange(0, 6)];
            if (bx + bw > x1 - 5.5f) break;
            c.rect(bx, sy1 - bh, bx + bw, sy1, col);
            c.rect(bx, sy1 - bh + 2, bx + bw, sy1 - bh + 3, shade(col, 1.35f));
            bx += bw + 0.4f;
        }
        c.rect(x0, sy1, x1 - 2, sy1 + 4, woodGrain(shade(wood, 1.12f), 63 + s, 0.5f));
        c.rect(x0, sy1 + 3, x1 - 2, sy1 + 4, shade(wood, 0.75f));
    }
    for (float bx : {x0 + 8, x1 - 12})
        c.poly({{bx, bottom}, {bx + 3, bottom}, {bx + 3, bottom + 8}}, rgb(90, 86, 80));  // brackets
    c.clip();
}

void drawPosters(Canvas& c) {
    // A 合格 (pass) banner above the bookshelf: the reminder every exam student hangs up.
    c.rect(323, 92, 353, 148, withAlpha(rgb(0, 0, 0), 0.25f));
    c.rect(321, 90, 351, 146, rgb(236, 230, 214));
    c.rect(321, 90, 351, 94, rgb(190, 40, 40));
    const Mask goukaku = textMask("合", 22 * c.ss());
    const Mask goukaku2 = textMask("格", 22 * c.ss());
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
        for (int k = 0; k < 3; ++k)
            c.rect(248 + k * 5, 120 + r * 3.4f, 250.5f + k * 5, 121.4f + r * 3.4f, rgb(120, 120, 120));
    c.ellipse(258.2f, 127.6f, 2.4f, 2.2f, withAlpha(rgb(210, 40, 40), 0.9f));
    c.ellipse(258.2f, 127.6f, 1.6f, 1.4f, rgb(230, 226, 216));
}

void drawWardrobe(Canvas& c) {
    // A slim one-door wardrobe; his school uniform hangs on the wall beside it.
    const auto& box = piece("wardrobe");
    float x0 = box.x0, x1 = box.x1, dBack = box.back, dFront = box.front, h = box.height;
    floorShadow(c, x0, x1, dFront - 3, dFront + 1, 4, 0.4f);
    clipTo(c, box);
    Col wood = rgb(138, 100, 70);
    box3(c, x0, x1, dBack, dFront, 0, h, woodGrain(shade(wood, 1.18f), 71, 0.08f), [=](float x, float y) {
        Col col = woodGrain(wood, 72, 0.5f)(x, y);
        return shade(col, 1.05f - 0.1f * ((y - (dFront - h)) / h));
    });
    float fy0 = dFront - h, fy1 = dFront;
    c.rect(x0, fy1 - 5, x1, fy1, rgb(112, 80, 56));   // plinth
    c.rect(x0, fy0, x1, fy0 + 4, rgb(154, 114, 80));  // crown
    c.rect(x0 + 2, fy0 + 7, x1 - 2, fy1 - 8, rgb(120, 86, 60));
    c.rect(x0 + 3, fy0 + 8, x1 - 3, fy1 - 9, woodGrain(rgb(146, 106, 74), 73, 0.5f));
    c.rect(x0 + 5, fy0 + 14, x1 - 5, fy0 + 15, rgb(126, 92, 64));  // panel lines
    c.rect(x0 + 5, fy1 - 16, x1 - 5, fy1 - 15, rgb(126, 92, 64));
    c.roundRect(x1 - 6.2f, fy0 + 46, x1 - 3.8f, fy0 + 62, 1.2f, rgb(110, 100, 90));  // handle
    c.roundRect(x1 - 5.8f, fy0 + 46.5f, x1 - 4.6f, fy0 + 61, 0.8f, rgb(188, 176, 160));
    c.clip();
    // The uniform on a hanger on the wall to the right.
    float ux = 420, uy = 150;
    c.line({ux, uy - 8}, {ux, uy - 3}, 1.0f, rgb(90, 86, 80));
    c.poly({{ux - 10, uy + 2}, {ux, uy - 4}, {ux + 10, uy + 2}}, rgb(150, 120, 80));  // hanger
    c.roundRect(ux - 11, uy, ux + 11, uy + 40, 3, rgb(40, 43, 58));
    c.rect(ux - 11, uy + 4, ux - 7, uy + 34, rgb(34, 36, 50));  // sleeves
    c.rect(ux + 7, uy + 4, ux + 11, uy + 34, rgb(34, 36, 50));
    c.rect(ux - 0.4f, uy + 4, ux + 0.4f, uy + 40, rgb(26, 28, 38));
    for (int i = 0; i < 5; ++i) c.ellipse(ux, uy + 7 + i * 7, 1.1f, 1.1f, rgb(222, 184, 84));
    c.roundRect(ux - 5, uy - 1, ux + 5, uy + 4, 1.5f, rgb(26, 28, 38));  // collar
}

void drawLamp(Canvas& c) {
    const auto& box = piece("floor lamp");
    float cx = (box.x0 + box.x1) / 2.0f, foot = (box.back + box.front) / 2.0f, top = box.screenTop();
    c.ellipse(cx, foot + 2, 6, 2.4f, withAlpha(rgb(20, 12, 8), 0.35f));
    // Warm glow on the wall around the shade.
    c.ellipse(cx - 6, top + 10, 46, 40, [=](float x, float y) {
        float d = std::hypot((x - cx + 6) / 46, (y - top - 10) / 40);
        return withAlpha(rgb(255, 210, 140), 0.28f * (1 - smoothstep(0, 1, d)));
    });
    clipTo(c, box);
    c.ellipse(cx, foot, 5.5f, 2.2f, rgb(120, 114, 108));
    c.rect(cx - 0.9f, top + 20, cx + 0.9f, foot, rgb(132, 126, 118));
    c.poly({{cx - 3.5f, top}, {cx + 3.5f, top}, {cx + 5.8f, top + 22}, {cx - 5.8f, top + 22}},
           linearGrad({cx - 6, 0}, {cx + 6, 0}, rgb(255, 238, 196), rgb(232, 200, 150)));
    c.ellipse(cx, top + 22, 5.8f, 1.4f, rgb(255, 244, 210));
    c.clip();
}

void drawWindow(Canvas& c) {
    float x0 = 456, x1 = 512, y0 = 92, y1 = 172;
    c.rect(x0 - 4, y0 - 4, x1 + 4, y1 + 6, rgb(214, 210, 200));
    // Evening sky with the town's lights.
    c.rect(x0, y0, x1, y1, [=](float x, float y) {
        float t = (y - y0) / (y1 - y0);
        Col sky = t < 0.6f ? mix(rgb(40, 56, 110), rgb(120, 104, 160), t / 0.6f)
                           : mix(rgb(120, 104, 160), rgb(240, 160, 110), (t - 0.6f) / 0.4f);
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
    // A narrow bed, its head at the back wall under the window.
    const auto& box = piece("bed");
    float x0 = box.x0, x1 = box.x1, dBack = box.back, dFront = box.front;
    floorShadow(c, x0, x1, dFront - 3, dFront + 1, 4, 0.45f);
    clipTo(c, box);
    Col frame = rgb(150, 112, 78);
    // Headboard against the wall.
    box3(c, x0, x1, dBack, dBack + 4, 0, box.height, woodGrain(shade(frame, 1.2f), 93), woodGrain(frame, 94, 0.5f));
    // Frame, mattress, pillow, blanket.
    box3(c, x0, x1, dBack + 4, dFront, 0, 9, woodGrain(frame, 91), woodGrain(shade(frame, 0.85f), 92, 0.5f));
    float top = 16, mx0 = x0 + 1, mx1 = x1 - 1;
    box3(c, mx0, mx1, dBack + 4, dFront - 1, 9, top, Canvas::solid(rgb(222, 222, 214)),
         Canvas::solid(rgb(196, 196, 190)));
    float ty0 = dBack + 4 - top;  // the mattress top, at the head end
    c.roundRect(mx0 + 2, ty0 + 2, mx1 - 2, ty0 + 11, 4,
                linearGrad({0, ty0}, {0, ty0 + 11}, rgb(246, 244, 236), rgb(214, 212, 204)));
    c.rect(mx0 + 5, ty0 + 6, mx1 - 5, ty0 + 7, rgb(200, 198, 190));
    float by0 = ty0 + 13, by1 = dFront - 2;
    c.roundRect(mx0 - 1, by0, mx1 + 1, by1, 3, [=](float x, float y) {
        Col base = rgb(104, 128, 170);
        float fold = 0.94f + 0.06f * std::sin(x * 0.5f + std::sin(y * 0.2f) * 2.0f);
        Col col = y < dFront - top ? shade(base, fold * 1.04f)
                                   : shade(base, fold * 0.78f);  // the part over the edge in shade
        if (std::fmod(std::fabs(x - mx0), 8.0f) < 0.8f || std::fmod(std::fabs(y - by0), 8.0f) < 0.8f)
            col = shade(col, 1.08f);
        return col;
    });
    c.rect(mx0 - 1, by0, mx1 + 1, by0 + 2, rgb(230, 230, 222));                      // turned-down sheet
    c.rect(mx0 - 1, dFront - top - 1, mx1 + 1, dFront - top + 1, rgb(78, 94, 132));  // the blanket's front fold
    c.clip();
}

void drawTv(Canvas& c) {
    // A low stand along the left wall with the set on it, turned towards the
    // room so its screen shows to the viewer and to someone beside it.
    const auto& box = piece("tv stand");
    float x0 = box.x0, x1 = box.x1, dBack = box.back, dFront = box.front, h = 14;
    floorShadow(c, x0, x1, dFront - 3, dFront + 1, 4, 0.45f);
    floorShadow(c, x1 - 1, x1 + 1, dBack - h, dFront, 3, 0.3f);
    // Glow of the screen on the floor beside the stand.
    c.ellipse(x1 + 14, 326, 28, 26, [=](float x, float y) {
        float d = std::hypot((x - x1 - 14) / 28, (y - 326) / 26);
        return withAlpha(rgb(120, 170, 230), 0.10f * (1 - smoothstep(0, 1, d)));
    });
    clipTo(c, box);
    box3(c, x0, x1, dBack, dFront, 0, h, woodGrain(rgb(92, 72, 60), 101), woodGrain(rgb(72, 56, 48), 102));
    c.rect(x0 + 3, dFront - h + 3, x1 - 3, dFront - 2, rgb(46, 36, 32));
    c.rect(x0 + 5, dFront - h + 5, x0 + 14, dFront - 3, rgb(120, 118, 128));  // game console on the shelf
    c.rect(x0 + 16, dFront - h + 7, x1 - 5, dFront - 3, rgb(80, 70, 64));
    P bl{x0 + 6, 318}, br{x1 - 4, 330};                      // bottom edge of the face (left-back, right-front)
    float th = 26;                                           // face height
    c.rect(bl.x + 8, 322, bl.x + 16, 330, rgb(36, 36, 40));  // foot
    c.ellipse(bl.x + 12, 330, 7, 2, rgb(36, 36, 40));
    c.poly({{bl.x - 3, bl.y - th - 2}, {bl.x, bl.y - th}, {bl.x, bl.y}, {bl.x - 3, bl.y - 2}},
           rgb(58, 58, 66));  // side
    c.poly({{bl.x - 3, bl.y - th - 2}, {br.x - 3, br.y - th - 2}, {br.x, br.y - th}, {bl.x, bl.y - th}},
           rgb(70, 70, 78));                                                  // top
    c.poly({{bl.x, bl.y - th}, {br.x, br.y - th}, br, bl}, rgb(26, 26, 30));  // bezel
    c.poly({{bl.x + 1.6f, bl.y - th + 2.2f},
            {br.x - 1.6f, br.y - th + 1.6f},
            {br.x - 1.6f, br.y - 3},
            {bl.x + 1.6f, bl.y - 2.2f}},
           [=](float x, float y) {
               // A dim programme on screen: studio blue with a lighter horizon.
               float t = clamp01((y - (bl.y - th) - (x - bl.x) * 0.48f) / th);
               Col col = mix(rgb(80, 130, 176), rgb(36, 58, 96), t);
               return mix(col, rgb(170, 206, 226), 0.45f * std::max(0.0f, 1 - std::fabs(t - 0.55f) * 7));
           });
    c.poly({{bl.x + 1.6f, bl.y - th + 2.2f}, {bl.x + 8, bl.y - th + 5}, {bl.x + 1.6f, bl.y - th + 12}},
           withAlpha(rgb(255, 255, 255), 0.18f));
    // A small plant at the front end of the stand and the remote beside it.
    c.roundRect(x0 + 5, dFront - h - 12, x0 + 13, dFront - h - 3, 2, rgb(176, 110, 76));
    for (int k = 0; k < 6; ++k)
        c.ellipse(x0 + 9 + std::cos(k * 1.05f) * 4.5f, dFront - h - 15 + std::sin(k * 1.05f) * 3.0f, 3.6f, 2.3f,
                  rgb(70, 130, 80));
    c.roundRect(x1 - 10, dFront - h - 12, x1 - 6, dFront - h - 3, 1, rgb(50, 50, 56));
    c.clip();
}

void drawDesk(Canvas& c) {
    // The study desk, used from the front (the side towards the viewer).
    const auto& box = piece("desk");
    float x0 = box.x0, x1 = box.x1, dBack = box.back, dFront = box.front, h = 16;
    floorShadow(c, x0, x1, dFront - 3, dFront + 1, 4, 0.45f);
    clipTo(c, box);
    Col wood = rgb(160, 120, 84);
    float ty0 = dBack - h, ty1 = dFront - h;
    box3(c, x0, x1, dBack, dFront, 0, h, woodGrain(shade(wood, 1.12f), 111, 0.06f), Canvas::solid(rgb(0, 0, 0)));
    c.rect(x0, ty1, x1, dFront, rgb(96, 70, 52));  // shadow under the top between the legs
    c.rect(x0, ty1, x0 + 4, dFront, woodGrain(shade(wood, 0.85f), 112, 0.5f));
    c.rect(x1 - 4, ty1, x1, dFront, woodGrain(shade(wood, 0.85f), 113, 0.5f));
    c.rect(x0, ty1, x1, ty1 + 3, shade(wood, 0.8f));
    c.rect(x0 + 4, ty1 + 3, x1 - 4, ty1 + 8, woodGrain(shade(wood, 0.9f), 114, 0.5f));
    c.roundRect((x0 + x1) / 2 - 4, ty1 + 5, (x0 + x1) / 2 + 4, ty1 + 6.5f, 0.8f, rgb(200, 180, 130));
    c.roundRect(x0 + 10, ty1 + 9, x1 - 10, ty1 + 12, 1.2f, rgb(120, 86, 58));  // the chair's seat, pushed in
    // Stack of textbooks at the left back corner.
    const Col covers[] = {rgb(170, 70, 60), rgb(60, 100, 150), rgb(90, 140, 100), rgb(190, 160, 70)};
    for (int i = 0; i < 4; ++i) {
        float bx0 = x0 + 2 + (i % 2), bx1 = bx0 + 13 - i, by = ty0 + 10 - i * 2.2f;
        c.rect(bx0, by - 7, bx1, by, shade(covers[i], 1.1f));
        c.rect(bx0, by, bx1, by + 2.2f, covers[i]);
        c.rect(bx0 + 1, by + 0.6f, bx1 - 0.5f, by + 1.6f, rgb(200, 196, 184));
    }
    // Open notebook in the middle, with writing lines, a pencil and an eraser.
    float nx0 = x0 + 14, nx1 = x1 - 6, ny0 = ty0 + 14, ny1 = ty0 + 31;
    c.rect(nx0 + 1, ny0 + 1, nx1 + 1, ny1 + 1, withAlpha(rgb(0, 0, 0), 0.25f));
    c.rect(nx0, ny0, nx1, ny1, rgb(196, 192, 180));
    c.rect((nx0 + nx1) / 2 - 0.5f, ny0, (nx0 + nx1) / 2 + 0.5f, ny1, rgb(150, 146, 136));
    for (float ly = ny0 + 3; ly < ny1 - 2; ly += 3.0f) {
        c.rect(nx0 + 2, ly, (nx0 + nx1) / 2 - 2, ly + 0.6f, rgb(96, 96, 120));
        c.rect((nx0 + nx1) / 2 + 2, ly, nx1 - 2 - (int(ly) % 3) * 2, ly + 0.6f, rgb(96, 96, 120));
    }
    c.line({nx0 - 6, ny0 + 6}, {nx0 - 2, ny1 - 2}, 1.4f, rgb(220, 176, 60));
    c.roundRect(x0 + 3, ny1 - 4, x0 + 8, ny1, 1, rgb(230, 226, 220));
    // Desk lamp at the right back corner, switched on.
    c.ellipse(x1 - 6, ty0 + 5, 4, 1.6f, rgb(60, 60, 64));
    c.line({x1 - 6, ty0 + 5}, {x1 - 8, ty0 - 3}, 1.4f, rgb(70, 70, 76));
    c.line({x1 - 8, ty0 - 3}, {x1 - 14, ty0}, 1.4f, rgb(70, 70, 76));
    c.ellipse(x1 - 14, ty0 + 1.5f, 4, 2.4f, rgb(70, 120, 100));
    c.ellipse(x1 - 16, ty0 + 14, 12, 9, [=](float x, float y) {
        float d = std::hypot((x - (x1 - 16)) / 12, (y - (ty0 + 14)) / 9);
        return withAlpha(rgb(255, 236, 180), 0.18f * (1 - smoothstep(0, 1, d)));
    });
    c.clip();
}

}  // namespace

Image makeRoom(int density) {
    Canvas c = screenCanvas(density);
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
    Image img = resolveScreen(c, density);
    // The pause menu: heading and note in white, its entries in white or black.
    using namespace olvend_art;
    auto calm = [&](const Rect& r, double lmin, double lmax) { fitLuminance(img, r.x0, r.y0, r.x1, r.y1, lmin, lmax); };
    calm(kPauseHeadingCalm, 0.0, 0.27);
    calm(kPauseEntriesCalm, 0.115, 0.27);
    calm(kPauseNoteCalm, 0.0, 0.27);
    // Message window area: white and grey text.
    calm(kMessageWindowCalm, 0.0, 0.03);
    return img;
}
