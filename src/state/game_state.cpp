/*
 * Holds the game record and sets up a new play by assigning fields one at a time, so a field not
 * listed in resetPlay carries over from the play before.
 */
#include "state/game_state.h"

GameState game{};

void resetPlay() {
    game.playerX = 375;  // (800 - playerWidth) / 2: centred, and the monologue's spot
    game.playerY = 320;
    // The start x of 375 is a multiple of this step, which keeps playerX on the grid that
    // InvariantChecker tests.
    game.stepX = 3;
    game.stepY = 3;
    game.playerWidth = 50;
    game.facing = FacingUp;
    game.walkFrame = 0;
    game.inDialogue = 1;  // every play opens on the monologue
    game.mapX = 0;
    game.mapY = 600;
    game.mapHeight = 600;
    game.sleepChoice = 0;
    game.studyChoice = 0;
    game.deskCount = 0;
    game.tvCount = 0;
    game.bedCount = 0;
    game.wardrobeCount = 0;
    game.doorCount = 0;
    game.doorLateCount = 0;
    game.clear1Page = 0;
    game.clear2Page = 0;
    game.clear3Page = 0;
    game.screen = Room;
}
