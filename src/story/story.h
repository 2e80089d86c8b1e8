// The story told over the room: its messages and yes/no prompts, chosen by
// the examinations' counts (room/spots.h), and the answers that start the
// endings.
#pragma once

#include "room/spots.h"

// Called by: drawScreen on the Room screen, after drawRoom. Draws the
// monologue or the open spot's line and prompt, each over a fresh drawRoom,
// and moves an open prompt's cursor.
void drawRoomMessages();

// Called by: the Room case of updateScreen, after updateRoom. Answers an open
// prompt: the first item starts an ending, the second puts the cursor back.
void answerPrompts();

// Called by: startGame, once the text style is set. Rasterises the
// monologue, every spot's lines and every prompt item in each colour they
// are drawn in, so that no frame renders text.
void prepareStoryTexts();
