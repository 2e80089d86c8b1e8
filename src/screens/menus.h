// The title and pause menus: their entries, where they are drawn and what
// confirming each entry does.
#pragma once

#include <cstdint>

#include "state/game_state.h"

struct MenuEntry {
    const char* text;
    void (*onConfirm)();
};

struct Menu {
    std::int32_t GameState::*cursor;
    const MenuEntry* entries;
    int count;
    int firstY;     // entry i is drawn at firstY + 30 * i
    int selectedX;  // entries not selected are drawn 30 pixels further right
};

extern const Menu kTitleMenu;
extern const Menu kPauseMenu;

// Up, then Down, at their repeat ticks; each wraps at the ends. With both on
// a tick in one frame the cursor comes back to where it was.
void moveMenuCursor(const Menu& menu);

// Runs the selected entry's action.
void confirmMenuEntry(const Menu& menu);

// Entries in index order: the selected one in white at selectedX, the others
// in black 30 pixels to the right.
void drawMenu(const Menu& menu);

// Rasterises every entry in both of its colours ahead of play.
void prepareMenuTexts(const Menu& menu);
