#include "input/input.h"
#include "platform/kit.h"
#include "room/room.h"
#include "state/assets.h"
#include "state/game_state.h"

namespace {

struct WalkRow {
    bool stillInDialogue;  // false: the cycle only runs while no message is open
    bool mirrored;         // facing left draws the right-facing images mirrored
    ImageId poses[3];      // pose 1 (still), pose 2, pose 3
};

// Indexed by facing. Only the right and up rows stop for a message: facing
// left or down the feet keep moving while a message is shown, and since the
// room is drawn twice in such a frame they move at double speed. That is how
// the game has always looked.
constexpr WalkRow kWalkRows[] = {
    {false, false, {PlayerRight5, PlayerRight8, PlayerRight6}},
    {true, true, {PlayerRight5, PlayerRight8, PlayerRight6}},
    {false, false, {PlayerUp9, PlayerUp12, PlayerUp10}},
    {true, false, {PlayerDown1, PlayerDown4, PlayerDown2}},
};

// walkFrame / 8 -> pose: 0-7 still, 8-15 pose 2, 16-23 still, 24-31 pose 3.
constexpr int kPoseOfQuarter[4] = {0, 1, 0, 2};

void stepWalkCycle(const WalkRow& row) {
    const bool walking = directionHeld(game.facing) && (row.stillInDialogue || game.inDialogue == 0);
    if (!walking) {
        game.walkFrame = 0;
    } else if (++game.walkFrame > 31) {
        game.walkFrame = 0;
    }
}

}  // namespace

void drawRoom() {
    DrawGraph(game.mapX, game.mapY - game.mapHeight, assets.images[MapImage], 0);
    if (game.facing < FacingRight || game.facing > FacingDown) return;
    const WalkRow& row = kWalkRows[game.facing];
    stepWalkCycle(row);
    const int image = assets.images[row.poses[kPoseOfQuarter[(game.walkFrame / 8) & 3]]];
    if (row.mirrored) {
        DrawTurnGraph(game.playerX, game.playerY, image, 1);
    } else {
        DrawGraph(game.playerX, game.playerY, image, 1);
    }
}
