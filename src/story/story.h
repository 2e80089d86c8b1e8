// The story: the five examinable spots and their counts, the room's
// messages and yes/no prompts, and the answers that start the endings.
#pragma once

#include <cstdint>

enum class Spot { Desk, Tv, Wardrobe, Bed, Door };

// deskCount, tvCount, bedCount, wardrobeCount and doorCount all non-zero
// (doorLateCount plays no part).
bool allSpotsSeen();

// allSpotsSeen, at least 20 examinations since startup, the door examined
// once everything had been seen, and the desk examined at least 4 times.
bool studyPromptReady();

// The player stands in one of the spot's zones with the zone's facing.
bool inSpotZone(Spot spot);

// Called by: updateRoom, right after the movement. A new press of Enter at
// the start position closes the opening monologue.
void dismissMonologue();

// Called by: updateRoom, after the spot's blocked area (the Door last). A
// press of Enter in one of the spot's zones counts an examination and opens
// or closes its message.
void examineSpot(Spot spot);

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
