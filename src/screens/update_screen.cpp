#include "input/input.h"
#include "room/room.h"
#include "screens/endings.h"
#include "screens/menus.h"
#include "screens/screens.h"
#include "state/game_state.h"
#include "story/story.h"

namespace {

void updateTitle() {
    moveMenuCursor(kTitleMenu);
    if (confirmPressed()) confirmMenuEntry(kTitleMenu);  // acts on the entry the moves left
}

void updateHowToPlay() {
    if (confirmPressed() || menuPressed()) game.screen = Title;  // the title music goes on
}

void updateFinalScreen() {
    if (confirmPressed()) game.quitRequested = 1;
}

void updateRoomScreen() {
    updateRoom();
    answerPrompts();
    // Last on purpose: a pause pressed in the same frame as an answer wins,
    // and the ending that answer chose is not started.
    if (menuPressed()) game.screen = Pause;
}

void updatePause() {
    moveMenuCursor(kPauseMenu);
    if (confirmPressed()) confirmMenuEntry(kPauseMenu);
    // Runs whatever the confirmation did: "タイトルへ" together with X has
    // already started the title music, and the game stays in the room.
    if (menuPressed()) game.screen = Room;
}

}  // namespace

void updateScreen() {
    switch (game.screen) {
        case Title: updateTitle(); break;
        case HowToPlay: updateHowToPlay(); break;
        case Title2:
        case Title3: updateFinalScreen(); break;
        case Room: updateRoomScreen(); break;
        case Pause: updatePause(); break;
        case Clear1:
        case Clear2:
        case Clear3: updateEnding(*endingFor(game.screen)); break;
        default: break;  // 6, which nothing sets: nothing happens
    }
}
