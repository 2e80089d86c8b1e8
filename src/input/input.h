// Input: the keyboard snapshot, the five hold counters and the tests that
// menus, prompts and the room make on them.
#pragma once

#include <cstdint>

// Called by: runFrame, first thing in every frame's update.
// Takes the keyboard snapshot into game.keyState and brings holdMenu, holdZ,
// holdUp, holdDown and holdEnter up to date.
void sampleInput();

// True at hold counts 1, 20, 40, 60...: a held direction moves a cursor at
// once, again 19 frames later, then every 20 frames.
bool isRepeatTick(std::int32_t holdCount);

// The first frame of Return, the pad's second button or Z.
bool confirmPressed();

// The first frame of X or the pad's third button.
bool menuPressed();

// The four direction controls, indexed by facing (0 right, 1 left, 2 up,
// 3 down): a key pair and a pad bit each, read raw (no counter) from this
// frame's snapshot and the first pad's current state. Walking and the walk
// cycle use these; menus use the counters.
bool directionHeld(std::int32_t facing);
