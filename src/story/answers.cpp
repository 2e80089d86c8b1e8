#include "input/input.h"
#include "state/game_state.h"
#include "story/prompts.h"
#include "story/story.h"

namespace {

// Checked in this order; the zones of the three spots never overlap, so at
// most one of them answers in a frame.
constexpr const Prompt* kAnswerOrder[] = {&kSleepPrompt, &kStudyPrompt, &kQuitPrompt};

void answer(const Prompt& prompt) {
    if (game.inDialogue != 1 || !inSpotZone(prompt.spot)) return;
    std::int32_t& cursor = game.*prompt.cursor;
    if (prompt.ready() && cursor == 0) {
        // Only the screen changes: music, counts, cursors and the open
        // message stay as they are.
        if (confirmPressed()) game.screen = prompt.ending;
    } else if (cursor == 1) {
        // The message stays open; only the cursor goes back to the first item.
        if (confirmPressed()) cursor = 0;
    }
}

}  // namespace

void answerPrompts() {
    for (const Prompt* prompt : kAnswerOrder) answer(*prompt);
}
