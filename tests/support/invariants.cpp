/*
 * Holds the global game state to its rules after a frame and reports the first broken one as text,
 * with the screen and player position added. A copy of the state is taken at construction and
 * replaced at each check, so checks must follow frames one by one for the counter comparison to
 * make sense. Single values are tested first, then the player's place in the room, then how the
 * counters moved between the two frames.
 */
#include "support/invariants.h"

#include <array>

#include "room/room.h"

namespace {

// The furniture the player never ends a frame in (its own copy on purpose:
// a change to the room's table should show up here as a broken invariant).
constexpr std::array<Area, 4> kFurniture = {{
    {{343, 411}, {226, 291}},
    {{kNoLowerBound, 264}, {211, 291}},
    {{343, 391}, {kNoLowerBound, 179}},
    {{439, 491}, {kNoLowerBound, 195}},
}};

constexpr std::int32_t GameState::*kSpotCounts[] = {
    &GameState::deskCount,     &GameState::tvCount,   &GameState::bedCount,
    &GameState::wardrobeCount, &GameState::doorCount, &GameState::doorLateCount,
};

// Both ends are allowed values: walkFrame may be 0 or 31, and 32 is reported.
struct Bounded {
    const char* name;
    std::int32_t GameState::*field;
    std::int32_t min;
    std::int32_t max;
};

constexpr Bounded kBounded[] = {
    {"titleCursor", &GameState::titleCursor, 0, 2},     {"pauseCursor", &GameState::pauseCursor, 0, 3},
    {"sleepChoice", &GameState::sleepChoice, 0, 1},     {"studyChoice", &GameState::studyChoice, 0, 1},
    {"quitChoice", &GameState::quitChoice, 0, 1},       {"walkFrame", &GameState::walkFrame, 0, 31},
    {"clear1Page", &GameState::clear1Page, 0, 4},       {"clear2Page", &GameState::clear2Page, 0, 5},
    {"clear3Page", &GameState::clear3Page, 0, 4},       {"inDialogue", &GameState::inDialogue, 0, 1},
    {"quitRequested", &GameState::quitRequested, 0, 1},
};

bool validScreen(std::int32_t screen) {
    switch (screen) {
        case Title:
        case Title2:
        case Title3:
        case HowToPlay:
        case Room:
        case Pause:
        case Clear1:
        case Clear2:
        case Clear3: return true;
        default: return false;
    }
}

std::string describe(const char* what, const GameState& s) {
    return std::string(what) + " (screen " + std::to_string(s.screen) + ", player " + std::to_string(s.playerX) + "," +
           std::to_string(s.playerY) + ")";
}

}  // namespace

InvariantChecker::InvariantChecker() : previous_(game) {}

std::string InvariantChecker::afterFrame() {
    const GameState& s = game;
    const GameState before = previous_;
    // Replaced before the first check can return, so a failed frame still becomes the base for the
    // next one.
    previous_ = s;

    if (!validScreen(s.screen)) return describe("screen is not one of the nine", s);
    for (const Bounded& b : kBounded) {
        if (s.*b.field < b.min || s.*b.field > b.max) {
            return describe((std::string(b.name) + " = " + std::to_string(s.*b.field) + " out of range").c_str(), s);
        }
    }
    if (s.screen == Room) {
        if (!kRoomBounds.contains(s.playerX, s.playerY)) return describe("player outside the room", s);
        for (const Area& area : kFurniture) {
            if (area.contains(s.playerX, s.playerY)) return describe("player inside furniture", s);
        }
        // A remainder of either sign fails: 342 passes, 343 leaves 1.
        if (s.playerX % 3 != 0) return describe("playerX off the grid of 3", s);
    }

    // Every examination adds one to its spot's count and one to the total,
    // and a frame cannot both examine and start a play.
    std::int32_t added = 0;
    bool reset = true;
    for (auto count : kSpotCounts) {
        if (s.*count < 0) return describe("a spot count is negative", s);
        added += s.*count - before.*count;
        reset = reset && s.*count == 0;
    }
    const std::int32_t totalAdded = s.examineTotal - before.examineTotal;
    if (totalAdded < 0) return describe("examineTotal went down", s);
    // A new play clears the spot counts but leaves the total. With counts of 2 and 1 before, added
    // is -3 and totalAdded 0, which the comparison below would reject. If the total did grow while
    // all counts are zero, that comparison still runs.
    if (reset && totalAdded == 0) return {};
    if (added != totalAdded) {
        return describe(
            ("examineTotal grew by " + std::to_string(totalAdded) + " but the spot counts by " + std::to_string(added))
                .c_str(),
            s);
    }
    return {};
}
