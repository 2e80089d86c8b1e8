// The room's three yes/no prompts.
#pragma once

#include <cstdint>

#include "state/game_state.h"
#include "story/story.h"

struct Prompt {
    Spot spot;
    std::int32_t GameState::*cursor;
    const char* items[2];
    int selectedX;    // the other item is drawn 20 pixels further right, in gray
    bool (*ready)();  // whether confirming item 0 may start the ending
    ScreenId ending;
};

extern const Prompt kSleepPrompt;
extern const Prompt kStudyPrompt;
extern const Prompt kQuitPrompt;

// Both items, at y 480 and 510, then the cursor move. The move comes after
// the drawing, so it shows from the next frame on, and the next frame's
// answer already reads the moved value.
void drawPrompt(const Prompt& prompt);

// Both items, selected (white) and not (gray).
void preparePromptTexts(const Prompt& prompt);
