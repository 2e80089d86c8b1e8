#include "main/game_loop.h"

#include "input/input.h"
#include "platform/keys.h"
#include "platform/kit.h"
#include "screens/screens.h"
#include "state/assets.h"
#include "state/game_state.h"
#include "story/story.h"

bool startGame() {
    // Before the kit starts, so that its window is made with these settings.
    ChangeWindowMode(1);
    SetGraphMode(kScreenWidth, kScreenHeight, 32, 60);
    SetMainWindowText("Olvend");
    if (DxLib_Init() != 0) return false;
    SetDrawScreen(DX_SCREEN_BACK);
    loadAssets();
    game.holdZ = 0;
    game.holdMenu = 0;
    game.holdUp = 0;
    game.holdDown = 0;
    game.holdEnter = 0;
    game.titleCursor = 0;
    game.pauseCursor = 0;
    game.quitRequested = 0;
    SetFontSize(28);
    ChangeFontType(2);
    prepareScreenTexts();
    prepareStoryTexts();
    PlayMusic(kTitleMusic, DX_PLAYTYPE_LOOP);
    game.screen = Title;
    return true;
}

bool loopShouldEnd(LoopEnd& end) {
    if (ProcessMessage() != 0) {
        end = LoopEnd::Closed;
    } else if (game.quitRequested == 1) {
        end = LoopEnd::Quit;
    } else if (game.keyState[KEY_INPUT_ESCAPE] != 0) {
        // The snapshot of the previous frame: Escape held at startup still
        // lets the title be drawn once.
        end = LoopEnd::Escape;
    } else {
        return false;
    }
    return true;
}

void runFrame() {
    sampleInput();
    updateScreen();
    drawScreen();
}

void shutdownGame() { DxLib_End(); }

GameRun runGame(const LoopHooks& hooks) {
    GameRun run;
    if (!startGame()) {
        // The kit said why on stderr. A failed start is not a success: 1.
        run.exitCode = 1;
        return run;
    }
    run.started = true;
    if (hooks.afterStartup) hooks.afterStartup();
    while (!loopShouldEnd(run.end)) {
        runFrame();
        ++run.frames;
        if (hooks.afterFrame) hooks.afterFrame(run.frames);
    }
    shutdownGame();
    return run;
}
