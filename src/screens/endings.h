// The three ending sequences: their pages, where each line is drawn, how
// many confirmations end them and where they lead.
#pragma once

#include <cstdint>

#include "state/assets.h"
#include "state/game_state.h"

struct EndingPage {
    const char* text;
    int x;
    int y;
};

struct Ending {
    ScreenId screen;
    std::int32_t GameState::*page;
    const EndingPage* pages;
    int pageCount;  // also the confirmations that end the sequence
    ScreenId next;
    ImageId image;
    unsigned Assets::*color;
};

// The ending shown on `screen`, or nullptr when it is not an ending screen.
const Ending* endingFor(std::int32_t screen);

// A confirmation turns the page; the last one starts the title music over
// and moves on to the next screen. The counter keeps its final value.
void updateEnding(const Ending& ending);

// The sequence's picture, then the current page's line (a page with no line
// draws the picture alone).
void drawEnding(const Ending& ending);

// Rasterises every page line of every ending ahead of play.
void prepareEndingTexts();
