/*
 * Drives the title and pause menus from tables of entries, each a text and a function to run.
 * Moving, confirming and drawing all go through the cursor in game that the menu points at, so the
 * entry drawn as selected is the one a confirmation runs. The actions work by changing game and
 * the music.
 */
#include "screens/menus.h"

#include "input/input.h"
#include "platform/kit.h"
#include "state/assets.h"

namespace {

void startPlay() {
    // No StopMusic first: PlayMusic itself ends the title music.
    PlayMusic(kPlayMusic, DX_PLAYTYPE_LOOP);
    // This also sets game.screen to Room, which is what leaves the title menu.
    resetPlay();
}

void showHowToPlay() { game.screen = HowToPlay; }

void requestQuit() { game.quitRequested = 1; }

// Only the screen changes, so the player's position, the counts and an open message are as they
// were before the pause.
void resumePlay() { game.screen = Room; }

void restartPlay() {
    StopMusic();
    PlayMusic(kPlayMusic, DX_PLAYTYPE_LOOP);
    resetPlay();
}

void backToTitle() {
    StopMusic();
    PlayMusic(kTitleMusic, DX_PLAYTYPE_LOOP);
    game.screen = Title;
}

constexpr MenuEntry kTitleEntries[] = {
    {"プレイ", startPlay},
    {"操作方法", showHowToPlay},
    {"ゲーム終了", requestQuit},
};

constexpr MenuEntry kPauseEntries[] = {
    {"再開", resumePlay},
    {"リスタート", restartPlay},
    {"タイトルへ", backToTitle},
    {"終了", requestQuit},
};

}  // namespace

// The counts must equal the array lengths. The extern declarations in menus.h give these constants
// external linkage, which const alone would not.
const Menu kTitleMenu = {&GameState::titleCursor, kTitleEntries, 3, 450, 320};
const Menu kPauseMenu = {&GameState::pauseCursor, kPauseEntries, 4, 210, 300};

void moveMenuCursor(const Menu& menu) {
    std::int32_t& cursor = game.*menu.cursor;
    const std::int32_t last = menu.count - 1;
    // In the pause menu, up from 0 goes to 3 and down from 3 goes to 0.
    if (isRepeatTick(game.holdUp)) cursor = cursor == 0 ? last : cursor - 1;
    if (isRepeatTick(game.holdDown)) cursor = cursor == last ? 0 : cursor + 1;
}

void confirmMenuEntry(const Menu& menu) {
    const std::int32_t cursor = game.*menu.cursor;
    if (cursor >= 0 && cursor < menu.count) menu.entries[cursor].onConfirm();
}

void prepareMenuTexts(const Menu& menu) {
    for (int i = 0; i < menu.count; ++i) {
        // Both colours are needed because an entry changes colour whenever the cursor reaches or
        // leaves it.
        platform::prepareText(menu.entries[i].text, assets.colorWhite);
        platform::prepareText(menu.entries[i].text, assets.colorBlack);
    }
}

void drawMenu(const Menu& menu) {
    for (int i = 0; i < menu.count; ++i) {
        const bool selected = game.*menu.cursor == i;
        DrawString(selected ? menu.selectedX : menu.selectedX + 30, menu.firstY + 30 * i, menu.entries[i].text,
                   selected ? assets.colorWhite : assets.colorBlack);
    }
}
