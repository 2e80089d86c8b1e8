// The screen state machine and the drawing of every screen.
#pragma once

// Called by: runFrame, once per frame, right after sampleInput.
// Runs the case of the current screen: menus, page turns, music, the start
// of a play, the room's update and the request to quit. A screen set here is
// drawn by this frame's drawScreen and has its own case run from the next
// frame on.
void updateScreen();

// Called by: runFrame, once per frame, after updateScreen.
// Clears the back buffer, draws the current screen and flips. Not free of
// state changes: the room's drawing steps the walk cycle and moves the
// prompt cursors.
void drawScreen();

// Called by: startGame, once the text style is set. Rasterises every fixed
// text the screens draw, in each colour it is drawn in, so that no frame
// renders text.
void prepareScreenTexts();
