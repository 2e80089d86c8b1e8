// The five examinable spots: the zones where the player examines each, and
// the counts the examinations keep. The checks are steps of updateRoom; the
// story reads the counts.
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
