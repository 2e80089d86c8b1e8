// Every integer field of GameState by name, in declaration order.
// Used by the replay trace and the tests to print and compare whole states.
#pragma once

#include "state/game_state.h"

// Pairs a printable name with a pointer to member. No object is bound here, so one loop can read
// the same field from two states with state.*member and name the one that differs.
struct StateField {
    const char* name;
    // The type admits only std::int32_t members; a GameState field of another type cannot be
    // listed.
    std::int32_t GameState::*member;
};

// A loop over this table sees only what is listed, so a new integer in GameState needs its own
// row, placed where the struct declares it, to be printed and compared.
inline constexpr StateField kStateFields[] = {
    {"holdZ", &GameState::holdZ},
    {"holdMenu", &GameState::holdMenu},
    {"holdUp", &GameState::holdUp},
    {"holdDown", &GameState::holdDown},
    {"holdEnter", &GameState::holdEnter},
    {"screen", &GameState::screen},
    {"titleCursor", &GameState::titleCursor},
    {"pauseCursor", &GameState::pauseCursor},
    {"quitRequested", &GameState::quitRequested},
    {"playerX", &GameState::playerX},
    {"playerY", &GameState::playerY},
    {"stepX", &GameState::stepX},
    {"stepY", &GameState::stepY},
    {"playerWidth", &GameState::playerWidth},
    {"facing", &GameState::facing},
    {"walkFrame", &GameState::walkFrame},
    {"inDialogue", &GameState::inDialogue},
    {"mapX", &GameState::mapX},
    {"mapY", &GameState::mapY},
    {"mapHeight", &GameState::mapHeight},
    {"sleepChoice", &GameState::sleepChoice},
    {"examineTotal", &GameState::examineTotal},
    {"quitChoice", &GameState::quitChoice},
    {"studyChoice", &GameState::studyChoice},
    {"deskCount", &GameState::deskCount},
    {"tvCount", &GameState::tvCount},
    {"bedCount", &GameState::bedCount},
    {"wardrobeCount", &GameState::wardrobeCount},
    {"doorCount", &GameState::doorCount},
    {"doorLateCount", &GameState::doorLateCount},
    {"clear1Page", &GameState::clear1Page},
    {"clear2Page", &GameState::clear2Page},
    {"clear3Page", &GameState::clear3Page},
};
