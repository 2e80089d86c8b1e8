#include "input/input.h"
#include "room/room.h"
#include "room/spots.h"
#include "state/game_state.h"

namespace {

struct Move {
    std::int32_t GameState::*coordinate;
    std::int32_t GameState::*step;
    int sign;
};

// Indexed by facing, tested in this order: Right, Left, Up, Down.
constexpr Move kMoves[] = {
    {&GameState::playerX, &GameState::stepX, +1},
    {&GameState::playerX, &GameState::stepX, -1},
    {&GameState::playerY, &GameState::stepY, -1},
    {&GameState::playerY, &GameState::stepY, +1},
};

// The furniture the player may not stand in, in the order they are checked;
// each is followed by its own spot's examinations.
struct Furniture {
    Area blocked;
    Spot spot;
};

constexpr Furniture kFurniture[] = {
    {{{343, 411}, {226, 291}}, Spot::Desk},
    {{{kNoLowerBound, 264}, {211, 291}}, Spot::Tv},
    {{{343, 391}, {kNoLowerBound, 179}}, Spot::Wardrobe},
    {{{439, 491}, {kNoLowerBound, 195}}, Spot::Bed},
};

void moveByControls() {
    if (game.inDialogue != 0) return;  // a message locks movement
    for (std::int32_t facing = FacingRight; facing <= FacingDown; ++facing) {
        if (!directionHeld(facing)) continue;
        const Move& move = kMoves[facing];
        game.*move.coordinate += move.sign * game.*move.step;
        game.facing = facing;  // the last held control in table order wins
    }
}

void clampToRoom() {
    if (game.playerX < kRoomBounds.x.min) {
        game.playerX = kRoomBounds.x.min;
    } else if (game.playerX > kRoomBounds.x.max) {
        game.playerX = kRoomBounds.x.max;
    }
    if (game.playerY > kRoomBounds.y.max) {
        game.playerY = kRoomBounds.y.max;
    } else if (game.playerY < kRoomBounds.y.min) {
        game.playerY = kRoomBounds.y.min;
    }
}

}  // namespace

void stepBack() {
    // Acts on what is held, not on what moved: where the clamp cut a diagonal
    // move along a wall the player is pushed past where he stood. That
    // overshoot is how the room has always felt; keep it.
    for (std::int32_t facing = FacingRight; facing <= FacingDown; ++facing) {
        if (!directionHeld(facing)) continue;
        const Move& move = kMoves[facing];
        game.*move.coordinate -= move.sign * game.*move.step;
    }
}

void updateRoom() {
    moveByControls();
    dismissMonologue();
    clampToRoom();
    for (const Furniture& furniture : kFurniture) {
        if (furniture.blocked.contains(game.playerX, game.playerY)) stepBack();
        examineSpot(furniture.spot);
    }
    examineSpot(Spot::Door);  // no blocked area: its zone runs along the top wall
}
