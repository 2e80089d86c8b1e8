// Where the room's furniture stands in MAP.png, shared by the painter and by
// the game's tests (which walk every position the player can reach and check
// that his feet never land on a piece). Plain data, no dependencies.
//
// Each piece is a box on the floor seen in the room's oblique view: a point
// at floor row d and height h is drawn at screen y = d - h. So a box from
// floor row `back` to `front`, `height` tall, covers the screen rectangle
// x0..x1, back - height .. front, and nothing of the piece is drawn outside it.
#pragma once

namespace olvend_room {

struct FurnitureBox {
    const char* name;
    int x0, x1;       // left and right edge, screen pixels (x1 exclusive)
    int back, front;  // floor rows of the back and the front edge (front exclusive)
    int height;       // pixels above the floor, the tallest thing on it included
    constexpr int screenTop() const { return back - height; }
};

// The pieces fill exactly the floor the blocked areas keep the boy's feet
// off (his feet are the shoes in the sprites' bottom rows): anything wider or
// deeper would have him stand on it somewhere. Pieces on the wall stand on
// the back wall's line (floor row 232), above every place his feet reach.
inline constexpr FurnitureBox kFurniture[] = {
    {"wardrobe", 382, 403, 232, 252, 104},    // slim, against the back wall
    {"bed", 478, 502, 232, 268, 28},          // headboard at the back wall
    {"desk", 382, 424, 329, 364, 24},         // its top 16 high, books and lamp on it
    {"tv stand", 240, 277, 310, 364, 20},     // along the left wall, the set on it
    {"floor lamp", 532, 544, 232, 242, 112},  // in the corner behind the bed's right
    {"bookshelf", 326, 374, 232, 232, 84},    // hung on the back wall
    {"door", 263, 320, 232, 232, 97},         // in the back wall, frame included
};

}  // namespace olvend_room
