#include "room/spots.h"

#include "room/room.h"
#include "state/game_state.h"

namespace {

struct Zone {
    Spot spot;
    std::int32_t facing;
    Area area;
};

// Examination zones; the message and answer checks use the same ones. Within
// a spot they are tested in this order. Each lies beside its spot's blocked
// area on the side its facing looks toward.
constexpr Zone kZones[] = {
    {Spot::Desk, FacingRight, {{340, 342}, {225, 292}}},
    {Spot::Desk, FacingLeft, {{414, 416}, {224, 295}}},
    {Spot::Desk, FacingUp, {{340, 416}, {290, 295}}},
    {Spot::Desk, FacingDown, {{340, 416}, {220, 246}}},
    {Spot::Tv, FacingLeft, {{266, 268}, {211, 291}}},
    {Spot::Tv, FacingUp, {{kNoLowerBound, 292}, {211, 294}}},
    {Spot::Tv, FacingDown, {{kNoLowerBound, 264}, {208, 210}}},
    {Spot::Wardrobe, FacingRight, {{341, 344}, {kNoLowerBound, 179}}},
    {Spot::Wardrobe, FacingLeft, {{391, 394}, {kNoLowerBound, 179}}},
    {Spot::Wardrobe, FacingUp, {{343, 391}, {kNoLowerBound, 182}}},
    {Spot::Bed, FacingRight, {{436, 439}, {kNoLowerBound, 195}}},
    {Spot::Bed, FacingLeft, {{491, 494}, {kNoLowerBound, 195}}},
    {Spot::Bed, FacingUp, {{439, 491}, {kNoLowerBound, 199}}},
    {Spot::Door, FacingUp, {{260, 285}, {kNoLowerBound, 165}}},
};

// The Tv and the Wardrobe answer the first frame of a press; the Desk, the
// Bed and the Door its second, so that the first frame can answer their
// prompts before the same press closes the message.
struct SpotRule {
    Spot spot;
    std::int32_t enterHold;
    std::int32_t GameState::*count;
};

constexpr SpotRule kSpotRules[] = {
    {Spot::Desk, 2, &GameState::deskCount},         {Spot::Tv, 1, &GameState::tvCount},
    {Spot::Wardrobe, 1, &GameState::wardrobeCount}, {Spot::Bed, 2, &GameState::bedCount},
    {Spot::Door, 2, &GameState::doorCount},  // doorLateCount once everything has been seen
};

bool zoneMatches(const Zone& zone) {
    return zone.facing == game.facing && zone.area.contains(game.playerX, game.playerY);
}

std::int32_t& countOf(const SpotRule& rule) {
    if (rule.spot == Spot::Door && allSpotsSeen()) return game.doorLateCount;
    return game.*rule.count;
}

void saturatingIncrement(std::int32_t& count) {
    if (count < INT32_MAX) ++count;
}

}  // namespace

bool allSpotsSeen() {
    return game.deskCount != 0 && game.tvCount != 0 && game.bedCount != 0 && game.wardrobeCount != 0 &&
           game.doorCount != 0;
}

bool studyPromptReady() {
    return allSpotsSeen() && game.examineTotal >= 20 && game.doorLateCount != 0 && game.deskCount >= 4;
}

bool inSpotZone(Spot spot) {
    for (const Zone& zone : kZones) {
        if (zone.spot == spot && zoneMatches(zone)) return true;
    }
    return false;
}

void dismissMonologue() {
    if (game.playerX == (800 - game.playerWidth) / 2 && game.playerY == 320 && game.inDialogue == 1 &&
        game.holdEnter == 1) {
        game.inDialogue = 0;
    }
}

void examineSpot(Spot spot) {
    const SpotRule& rule = kSpotRules[static_cast<int>(spot)];
    if (game.holdEnter != rule.enterHold) return;
    // Every matching zone acts; the inDialogue flip is not guarded, so the
    // press that opens a message and the press that closes it both count.
    for (const Zone& zone : kZones) {
        if (zone.spot != spot || !zoneMatches(zone)) continue;
        saturatingIncrement(countOf(rule));
        saturatingIncrement(game.examineTotal);
        game.inDialogue = game.inDialogue == 0 ? 1 : 0;
    }
}
