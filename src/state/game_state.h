// The one record of everything the game changes while it runs.
//
// Read and written in place by every part of the game; there is exactly one
// instance, `game`, zero when the process starts. Nothing is saved between
// runs and nothing here is ever freed.
#pragma once

#include <cstdint>

// Screen values are fixed numbers: a recorded trace prints them as such.
// No screen has the value 6 and nothing ever sets it.
enum ScreenId : std::int32_t {
    Title = 0,   // title menu: play, how to play, exit
    Title2 = 1,  // final screen after the study ending; only offers to quit
    Title3 = 2,  // final screen after the leaving-home ending; only offers to quit
    HowToPlay = 3,
    Room = 4,
    Pause = 5,
    Clear1 = 7,  // going to sleep: pages 0 to 3, then back to Title
    Clear2 = 8,  // studying on: pages 0 to 4, then Title2
    Clear3 = 9,  // giving up the exams: pages 0 to 3, then Title3
};

// Facing values; they double as indices into the direction-control table.
enum Facing : std::int32_t { FacingRight = 0, FacingLeft = 1, FacingUp = 2, FacingDown = 3 };

struct GameState {
    // Hold counters: frames the control has been held without a break, 0 while up.
    std::int32_t holdZ;
    std::int32_t holdMenu;
    std::int32_t holdUp;
    std::int32_t holdDown;
    std::int32_t holdEnter;
    std::int32_t screen;         // a ScreenId
    char keyState[256];          // keyboard snapshot of this frame, by key code
    std::int32_t titleCursor;    // 0 play, 1 how to play, 2 exit
    std::int32_t pauseCursor;    // 0 resume, 1 restart, 2 to title, 3 quit
    std::int32_t quitRequested;  // 1 ends the loop before the next update
    std::int32_t playerX;        // top-left corner of the player sprite
    std::int32_t playerY;
    std::int32_t stepX;  // pixels per frame, 3
    std::int32_t stepY;
    std::int32_t playerWidth;  // 50; the start x and the monologue test derive from it
    std::int32_t facing;       // a Facing
    std::int32_t walkFrame;    // walk-cycle counter, 0 to 31
    std::int32_t inDialogue;   // 1 while a room message is shown; locks movement
    std::int32_t mapX;         // the backdrop is drawn at (mapX, mapY - mapHeight)
    std::int32_t mapY;
    std::int32_t mapHeight;
    std::int32_t sleepChoice;   // bed prompt cursor
    std::int32_t examineTotal;  // every examination since startup; never reset
    std::int32_t quitChoice;    // door prompt cursor; survives resetPlay on purpose
    std::int32_t studyChoice;   // desk prompt cursor
    std::int32_t deskCount;
    std::int32_t tvCount;
    std::int32_t bedCount;
    std::int32_t wardrobeCount;
    std::int32_t doorCount;      // door examinations before every spot was seen
    std::int32_t doorLateCount;  // door examinations after
    std::int32_t clear1Page;
    std::int32_t clear2Page;
    std::int32_t clear3Page;
};

// The one instance. Zero-initialised as a static: examineTotal and quitChoice
// rely on that alone for their start value.
extern GameState game;

// Starts (or restarts) a play in the room. Called by the title menu's Play and
// the pause menu's Restart; the music that goes with it is the caller's.
// Leaves examineTotal, quitChoice, both menu cursors, quitRequested and the
// input state alone.
void resetPlay();
