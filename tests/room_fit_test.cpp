// The room picture fits the room's rules: walking every position the player
// can reach (with the game's own movement), his feet never land on a piece of
// furniture, and every place he examines a piece from is in front of it,
// facing it. The furniture is the generator's own layout table, so the test
// follows the picture wherever it is redrawn.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <queue>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "../tools/assetgen/src/furniture.h"
#include "platform/keys.h"
#include "room/room.h"
#include "state/game_state.h"
#include "story/story.h"

namespace {

using olvend_room::FurnitureBox;
using olvend_room::kFurniture;

const std::string kImages = std::string(OLVEND_SOURCE_DIR) + "/assets/img/";

// The shoes: the sprite's bottom rows, where it is mostly opaque (the soft
// shadow under them may fall on anything).
constexpr int kFeetRows = 8;
constexpr int kOpaque = 128;

struct Pixel {
    int x, y;
};

struct Place {
    std::int32_t x, y, facing;
    bool operator<(const Place& o) const { return std::tie(x, y, facing) < std::tie(o.x, o.y, o.facing); }
};

// Every position and facing the player can reach from the start of play,
// found by running updateRoom on each reached state with each of the sixteen
// combinations of the direction keys.
std::set<Place> reachablePlaces() {
    constexpr int kArrows[] = {KEY_INPUT_RIGHT, KEY_INPUT_LEFT, KEY_INPUT_UP, KEY_INPUT_DOWN};
    game = GameState{};
    std::set<Place> seen{{375, 320, FacingUp}};
    std::queue<Place> open;
    open.push(*seen.begin());
    while (!open.empty()) {
        const Place from = open.front();
        open.pop();
        for (int held = 0; held < 16; ++held) {
            game = GameState{};
            game.stepX = game.stepY = 3;
            game.playerWidth = 50;
            game.playerX = from.x;
            game.playerY = from.y;
            game.facing = from.facing;
            for (int k = 0; k < 4; ++k) game.keyState[kArrows[k]] = (held >> k) & 1;
            updateRoom();
            const Place to{game.playerX, game.playerY, game.facing};
            if (seen.insert(to).second) open.push(to);
        }
    }
    game = GameState{};
    return seen;
}

const std::set<Place>& places() {
    static const std::set<Place> all = reachablePlaces();
    return all;
}

// The feet of every pose drawn for a facing, relative to the sprite's corner;
// facing left draws the right-facing images mirrored.
std::vector<Pixel> loadFeet(std::int32_t facing) {
    static const std::array<std::array<int, 3>, 4> kPoses = {{{5, 8, 6}, {5, 8, 6}, {9, 12, 10}, {1, 4, 2}}};
    std::vector<Pixel> feet;
    for (int image : kPoses[facing]) {
        const std::string path = kImages + "shuzinkou" + std::to_string(image) + ".png";
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (loaded == nullptr) {
            ADD_FAILURE() << path << ": " << IMG_GetError();
            continue;
        }
        SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        for (int y = s->h - kFeetRows; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x) {
                const Uint8 alpha = static_cast<const Uint8*>(s->pixels)[y * s->pitch + x * 4 + 3];
                if (alpha >= kOpaque) feet.push_back({facing == FacingLeft ? s->w - 1 - x : x, y});
            }
        SDL_FreeSurface(s);
    }
    return feet;
}

const std::vector<Pixel>& feetOf(std::int32_t facing) {
    static const std::array<std::vector<Pixel>, 4> all = {loadFeet(0), loadFeet(1), loadFeet(2), loadFeet(3)};
    return all[facing];
}

bool covers(const FurnitureBox& box, int x, int y) {
    return x >= box.x0 && x < box.x1 && y >= box.screenTop() && y < box.front;
}

std::string describe(const Place& p) {
    static const char* kFacing[] = {"right", "left", "up", "down"};
    std::ostringstream out;
    out << "(" << p.x << "," << p.y << ") facing " << kFacing[p.facing];
    return out.str();
}

TEST(RoomFit, TheWalkReachesEveryCornerOfTheRoom) {
    // The walk itself must be right for the checks below to mean anything:
    // the start, the four bounds and a place in front of each piece.
    std::set<std::pair<int, int>> positions;
    for (const Place& p : places()) positions.insert({p.x, p.y});
    for (auto [x, y] : {std::pair{375, 320},
                        {240, 160},
                        {492, 160},
                        {240, 336},
                        {492, 336},
                        {375, 293},
                        {267, 250},
                        {342, 170},
                        {375, 182},
                        {465, 198},
                        {492, 180},
                        {273, 160}})
        EXPECT_TRUE(positions.count({x, y})) << "(" << x << "," << y << ") not reached";
    for (const Place& p : places()) EXPECT_TRUE(kRoomBounds.contains(p.x, p.y)) << describe(p);
}

TEST(RoomFit, FeetNeverLandOnFurniture) {
    for (std::int32_t facing = 0; facing < 4; ++facing)
        ASSERT_FALSE(feetOf(facing).empty()) << "no feet found in the sprites of facing " << facing;
    int faults = 0;
    for (const Place& p : places())
        for (const FurnitureBox& box : kFurniture)
            for (const Pixel& f : feetOf(p.facing))
                if (covers(box, p.x + f.x, p.y + f.y)) {
                    if (++faults <= 20)
                        ADD_FAILURE() << "standing at " << describe(p) << " his feet are on the " << box.name << " at ("
                                      << p.x + f.x << "," << p.y + f.y << ")";
                    break;
                }
    EXPECT_EQ(faults, 0) << "places with feet on furniture";
}

// Examining a piece, the player stands close to it and not with his back to
// it: the piece is within reach of his feet, on the side he faces or beside
// him (the Tv can also be examined facing up from beside it).
TEST(RoomFit, EveryPieceIsWhereItIsExamined) {
    struct Examined {
        Spot spot;
        const char* piece;
    };
    constexpr Examined kSpots[] = {{Spot::Desk, "desk"},
                                   {Spot::Tv, "tv stand"},
                                   {Spot::Wardrobe, "wardrobe"},
                                   {Spot::Bed, "bed"},
                                   {Spot::Door, "door"}};
    constexpr int kReach = 30;  // about half the sprite's width
    for (const Examined& e : kSpots) {
        const FurnitureBox* box = nullptr;
        for (const FurnitureBox& b : kFurniture)
            if (std::string(b.name) == e.piece) box = &b;
        ASSERT_NE(box, nullptr) << e.piece;
        int zonePlaces = 0;
        for (const Place& p : places()) {
            game.playerX = p.x, game.playerY = p.y, game.facing = p.facing;
            const bool examines = inSpotZone(e.spot);
            game = GameState{};
            if (!examines) continue;
            ++zonePlaces;
            int left = 1 << 20, right = -(1 << 20), top = 1 << 20, heel = -(1 << 20);
            for (const Pixel& f : feetOf(p.facing)) {
                left = std::min(left, p.x + f.x), right = std::max(right, p.x + f.x);
                top = std::min(top, p.y + f.y), heel = std::max(heel, p.y + f.y);
            }
            const int dx = std::max({box->x0 - right, left - (box->x1 - 1), 0});
            const int dy = std::max({box->screenTop() - heel, top - (box->front - 1), 0});
            EXPECT_LE(std::max(dx, dy), kReach) << "the " << e.piece << " is out of reach at " << describe(p);
            // Behind him: wholly on the side his back is turned to, and in line with him.
            const bool inLineX = box->x0 <= right && box->x1 - 1 >= left;
            const bool inLineY = box->screenTop() <= heel && box->front - 1 >= top;
            bool behind = false;
            switch (p.facing) {
                case FacingRight: behind = box->x1 <= left && inLineY; break;
                case FacingLeft: behind = box->x0 > right && inLineY; break;
                case FacingUp: behind = box->screenTop() > top && inLineX; break;
                case FacingDown: behind = box->front <= heel && inLineX; break;
            }
            EXPECT_FALSE(behind) << "the " << e.piece << " is behind him at " << describe(p);
        }
        EXPECT_GT(zonePlaces, 0) << "no place to examine the " << e.piece;
    }
}

}  // namespace
