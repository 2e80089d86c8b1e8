#include "story/prompts.h"

#include "input/input.h"
#include "platform/kit.h"
#include "state/assets.h"

namespace {

bool always() { return true; }

// Up, then Down, each toggling between the two items at its repeat tick:
// both on a tick in one frame leave the cursor where it was.
void moveChoiceCursor(std::int32_t& cursor) {
    if (isRepeatTick(game.holdUp)) cursor = cursor == 0 ? 1 : cursor - 1;
    if (isRepeatTick(game.holdDown)) cursor = cursor == 1 ? 0 : cursor + 1;
}

}  // namespace

const Prompt kSleepPrompt = {Spot::Bed, &GameState::sleepChoice, {"はい", "いいえ"}, 500, always, Clear1};
const Prompt kStudyPrompt = {Spot::Desk, &GameState::studyChoice, {"する", "したくない"},
                             600,        studyPromptReady,        Clear2};
const Prompt kQuitPrompt = {Spot::Door, &GameState::quitChoice, {"やめる", "やめない"}, 550, allSpotsSeen, Clear3};

void preparePromptTexts(const Prompt& prompt) {
    for (const char* item : prompt.items) {
        platform::prepareText(item, assets.colorWhite);
        platform::prepareText(item, assets.colorGray);
    }
}

void drawPrompt(const Prompt& prompt) {
    std::int32_t& cursor = game.*prompt.cursor;
    for (int item = 0; item < 2; ++item) {
        const bool selected = cursor == item;
        DrawString(selected ? prompt.selectedX : prompt.selectedX + 20, 480 + 30 * item, prompt.items[item],
                   selected ? assets.colorWhite : assets.colorGray);
    }
    moveChoiceCursor(cursor);
}
