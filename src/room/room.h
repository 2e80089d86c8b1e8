// The room: movement, bounds, the furniture the player cannot walk
// through, and the drawing of the backdrop and the player sprite.
#pragma once

#include <climits>
#include <cstdint>

// An inclusive range of positions. Ranges that only have an upper bound
// start at INT32_MIN: only the room bounds limit them.
struct Range {
    std::int32_t min;
    std::int32_t max;
    constexpr bool contains(std::int32_t value) const { return value >= min && value <= max; }
};
inline constexpr std::int32_t kNoLowerBound = INT32_MIN;

// A rectangle of player positions (the sprite's top-left corner).
struct Area {
    Range x;
    Range y;
    constexpr bool contains(std::int32_t px, std::int32_t py) const { return x.contains(px) && y.contains(py); }
};

inline constexpr Area kRoomBounds = {{240, 492}, {160, 336}};

// Called by: the Room case of updateScreen, once per frame.
// Movement, the monologue's dismissal, the clamp, then each piece of
// furniture's blocked area followed by its examinations, the Door last.
void updateRoom();

// Moves the player one step against every direction control held now. Shared
// by the four blocked areas; looks at neither inDialogue nor the bounds.
void stepBack();

// Called by: drawScreen (Room and Pause), and drawRoomMessages before each
// message. Draws the backdrop and the player, and steps the walk cycle once
// per call.
void drawRoom();
