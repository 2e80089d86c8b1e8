// Millions of frames of seeded random play through the whole game: walking,
// examining, answering, pausing, every ending. Every frame must keep the
// game's invariants.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>

#include "main/game_loop.h"
#include "platform/keys.h"
#include "story/story.h"
#include "support/fed_input.h"
#include "support/invariants.h"

namespace {

// The bit positions are a contract with feed: bits 0 to 11 index its key table and bits 12 to 17
// its pad table, so the order must change in both places together.
enum Control : unsigned {
    kReturn = 1u << 0,
    kZ = 1u << 1,
    kX = 1u << 2,
    kUp = 1u << 3,
    kDown = 1u << 4,
    kLeft = 1u << 5,
    kRight = 1u << 6,
    kW = 1u << 7,
    kA = 1u << 8,
    kS = 1u << 9,
    kD = 1u << 10,
    kEscape = 1u << 11,
    kPadDown = 1u << 12,
    kPadLeft = 1u << 13,
    kPadRight = 1u << 14,
    kPadUp = 1u << 15,
    kPadA = 1u << 16,
    kPadB = 1u << 17,
};

void feed(FedInput& input, unsigned held) {
    static constexpr int kKeys[] = {KEY_INPUT_RETURN, KEY_INPUT_Z,    KEY_INPUT_X,     KEY_INPUT_UP,
                                    KEY_INPUT_DOWN,   KEY_INPUT_LEFT, KEY_INPUT_RIGHT, KEY_INPUT_W,
                                    KEY_INPUT_A,      KEY_INPUT_S,    KEY_INPUT_D,     KEY_INPUT_ESCAPE};
    static constexpr int kPad[] = {PAD_INPUT_DOWN, PAD_INPUT_LEFT, PAD_INPUT_RIGHT,
                                   PAD_INPUT_UP,   PAD_INPUT_2,    PAD_INPUT_3};
    // Pad bits are only ORed in below, so the last frame's have to be dropped first.
    input.release();
    for (int i = 0; i < 12; ++i) input.keys[kKeys[i]] = (held >> i) & 1u ? 1 : 0;
    for (int i = 0; i < 6; ++i) {
        if ((held >> (12 + i)) & 1u) input.pad |= kPad[i];
    }
}

// Where to stand to examine each spot, and a free row below it to come
// from. The rows y 200, 210 and 320 and the column x 300 cross no furniture.
struct Target {
    std::int32_t x, y;  // stop moving up at or above y
    std::int32_t approachY;
};
// walkToTarget wants x matched exactly. These columns all lie a multiple of 3 from the starting
// column 375 (375 - 291 = 84), so steps of 3 land on them.
constexpr Target kTargets[] = {
    {375, 293, 320},  // desk
    {291, 292, 320},  // television
    {366, 182, 200},  // wardrobe
    {465, 197, 210},  // bed
    {273, 160, 200},  // door
};

// A player with intentions: walks to a spot, examines it, answers what it
// asks at random, and now and then does something aimless.
class Agent {
public:
    explicit Agent(std::uint64_t seed) : rng_(seed) {}

    // Called once a frame. For a press of 3 frames, decide returns the controls once, the queue
    // twice more, and the fourth call gives 0 for the release; the fifth decides anew.
    unsigned next() {
        if (queued_ > 0) {
            --queued_;
            return queuedHeld_;
        }
        unsigned held = decide();
        return held;
    }

private:
    // n must be above zero; the result runs from 0 to n - 1. The C++ standard fixes this engine's
    // sequence, so a seed gives the same rolls on any platform.
    int roll(int n) { return static_cast<int>(rng_() % static_cast<std::uint64_t>(n)); }
    unsigned press(unsigned held, int frames) {
        // Held for `frames`, then one frame of nothing so the next press is new.
        queuedHeld_ = held;
        queued_ = frames - 1;
        releaseNext_ = true;
        return held;
    }
    unsigned confirmKey() {
        const unsigned keys[] = {kReturn, kZ, kPadA};
        return keys[roll(3)];
    }

    unsigned decide() {
        if (releaseNext_) {
            releaseNext_ = false;
            return 0;
        }
        switch (game.screen) {
            case Title:
                // Confirming on item 2 needs roll(50) to give 0 and then roll(4) to give anything
                // else, 3 chances in 200, so that item is seldom chosen.
                if (game.titleCursor == 2 && roll(50) != 0) return press(kUp, 1);
                return roll(4) == 0 ? press(roll(2) ? kDown : kW, 1) : press(confirmKey(), 1);
            case HowToPlay: return press(roll(2) ? kX : kReturn, 1);
            case Pause:
                if (roll(3) == 0) return press(roll(2) ? kUp : kS, 1);
                if (game.pauseCursor == 3 && roll(20) != 0) return press(kDown, 1);
                return press(roll(4) == 0 ? kPadB : confirmKey(), 1);
            case Title2:
            case Title3: return press(roll(10) == 0 ? kX : confirmKey(), 1);
            case Room: return decideInRoom();
            default: return press(confirmKey(), 1 + roll(3));  // ending pages
        }
    }

    unsigned decideInRoom() {
        if (roll(400) == 0) return press(kX, 1);  // pause now and then
        if (game.inDialogue == 1) {
            // Said yes to rarely at the bed and the door, often at the desk,
            // so that plays last long enough to reach every ending.
            const int yesOneIn = inSpotZone(Spot::Bed) ? 40 : inSpotZone(Spot::Door) ? 8 : 2;
            const bool onFirstItem = (inSpotZone(Spot::Bed) && game.sleepChoice == 0) ||
                                     (inSpotZone(Spot::Door) && game.quitChoice == 0) ||
                                     (inSpotZone(Spot::Desk) && game.studyChoice == 0);
            // At the bed the cursor leaves the first item 39 times in 40; otherwise the roll below
            // decides, and 7 in 10 of those answer with Return.
            if (onFirstItem && roll(yesOneIn) != 0) return press(roll(2) ? kDown : kPadUp, 1);
            const int action = roll(10);
            if (action < 2) return press(roll(2) ? kDown : kUp, 1 + roll(25));
            if (action < 3) return press(kZ, 1);
            stuck_ = 0;
            target_ = roll(5);
            phase_ = 0;
            return press(kReturn, 1 + roll(3));  // answer, and close on the second frame
        }
        // Counts down only while walking: if a message opens meanwhile, it is answered first and
        // the rest of the aimless move follows.
        if (noise_ > 0) {
            --noise_;
            return noiseHeld_;
        }
        if (roll(200) == 0 || stuck_ > 3) {
            static constexpr unsigned kMoves[] = {
                kUp,       kDown,        kLeft, kRight, kW | kD, kA | kS, kPadUp | kPadLeft, kRight | kDown,
                kPadRight, kReturn | kUp};
            noiseHeld_ = kMoves[roll(10)];
            noise_ = 5 + roll(40);
            stuck_ = 0;
            return noiseHeld_;
        }
        return walkToTarget();
    }

    // Goes to the approach row first, then along it to the target's column, then up to the spot,
    // which is phase 2.
    unsigned walkToTarget() {
        const Target& t = kTargets[target_];
        const std::int32_t x = game.playerX;
        const std::int32_t y = game.playerY;
        stuck_ = (x == lastX_ && y == lastY_) ? stuck_ + 1 : 0;
        lastX_ = x;
        lastY_ = y;
        // Something solid may stop him short of t.y, so in phase 2 being stopped counts as having
        // arrived.
        if (x == t.x && (y <= t.y || (stuck_ > 0 && phase_ == 2))) {
            phase_ = 0;
            stuck_ = 0;
            target_ = roll(5);
            return press(roll(5) == 0 ? kPadA : kReturn, 2);  // examine
        }
        if (phase_ == 2 || (x == t.x && std::abs(y - t.approachY) < 3)) {
            phase_ = 2;
            return kUp;
        }
        if (std::abs(y - t.approachY) >= 3) {
            // Blocked on the way up or down, he steps towards x 300. Having moved clears stuck_,
            // so the next call tries the vertical way again, until it is open.
            if (stuck_ > 0 && x != 300) return x < 300 ? kRight : kLeft;  // detour by the free column
            return y < t.approachY ? kDown : kUp;
        }
        return x < t.x ? kRight : kLeft;
    }

    std::mt19937_64 rng_;
    unsigned queuedHeld_ = 0;
    int queued_ = 0;
    bool releaseNext_ = false;
    int target_ = 0;
    int phase_ = 0;
    int stuck_ = 0;
    std::int32_t lastX_ = -1, lastY_ = -1;
    unsigned noiseHeld_ = 0;
    int noise_ = 0;
};

// The environment can ask for a shorter run; below a million frames the test drops its demands on
// plays and endings.
long long framesToPlay() {
    const char* env = std::getenv("OLVEND_RANDOM_FRAMES");
    return env != nullptr ? std::atoll(env) : 10'000'000;
}

TEST(RandomPlay, MillionsOfFramesKeepEveryInvariantAndReachEveryEnding) {
    const long long total = framesToPlay();
    FedInput input;
    QuietOutput output;
    platform::attach(&input, &output);
    // The fixed seed makes a run repeatable, so a violation comes back at the same frame number.
    // One agent serves all sessions, its random sequence running on from one to the next.
    Agent agent(20261215);

    long long frames = 0;
    long long plays = 0;
    long long sessions = 0;
    long long endings[3] = {0, 0, 0};
    std::string violation;
    while (frames < total && violation.empty()) {
        game = GameState{};
        ASSERT_TRUE(startGame());
        ++sessions;
        InvariantChecker checker;
        LoopEnd end;
        std::int32_t screenBefore = game.screen;
        while (frames < total && !loopShouldEnd(end)) {
            feed(input, agent.next());
            runFrame();
            ++frames;
            // Coming back from Pause continues a play, so it does not count as a new one.
            if (game.screen == Room && screenBefore != Room && screenBefore != Pause) ++plays;
            // An ending is counted on the frame its screen appears, not for as long as it stays.
            // Clear1 to Clear3 must be consecutive values for the index to fall in 0 to 2.
            if (game.screen != screenBefore && game.screen >= Clear1 && game.screen <= Clear3) {
                ++endings[game.screen - Clear1];
            }
            screenBefore = game.screen;
            violation = checker.afterFrame();
            if (!violation.empty()) {
                violation = "frame " + std::to_string(frames) + ": " + violation;
                // Leaves only the inner loop: shutdownGame still runs, and the outer condition
                // then sees the violation and stops.
                break;
            }
        }
        shutdownGame();
    }
    platform::detach();

    EXPECT_EQ(violation, "");
    EXPECT_EQ(frames, total);
    std::printf("random play: %lld frames, %lld sessions, %lld plays, endings %lld/%lld/%lld\n", frames, sessions,
                plays, endings[0], endings[1], endings[2]);
    if (total >= 1'000'000) {
        EXPECT_GT(plays, 100);
        for (long long reached : endings) EXPECT_GT(reached, 0);
    }
}

}  // namespace
