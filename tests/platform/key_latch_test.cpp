// The key latch both faces share: what a press asks of the face, and what
// the game's snapshot then shows, frame by frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/key_latch.h"
#include "platform/keys.h"

namespace {

using platform::KeyLatch;
using platform::KeyPress;

// One key event; release when `up`.
struct Event {
    int code;
    bool up = false;
    bool repeat = false;
    bool alt = false;
};

struct Case {
    const char* name;
    std::vector<Event> events;    // before the first snapshot
    std::vector<KeyPress> asked;  // what each press asked for, in order
    int key;                      // the key looked at in the snapshots
    std::vector<int> shown;       // its state in the next snapshots (no events between)
};

TEST(KeyLatch, PressesAndSnapshots) {
    const std::vector<Case> cases = {
        {"a tap within one frame still counts, once",
         {{KEY_INPUT_Z}, {KEY_INPUT_Z, true}},
         {KeyPress::Game},
         KEY_INPUT_Z,
         {1, 0}},
        {"a key held shows until let go",
         {{KEY_INPUT_UP}, {KEY_INPUT_UP, false, true}},
         {KeyPress::Game, KeyPress::Game},
         KEY_INPUT_UP,
         {1, 1}},
        {"F11 switches full screen once, never the game's",
         {{KEY_INPUT_F11}, {KEY_INPUT_F11, false, true}},
         {KeyPress::FullScreen, KeyPress::Held},
         KEY_INPUT_F11,
         {0}},
        {"Alt+Return switches full screen and is no Return",
         {{KEY_INPUT_RETURN, false, false, true}},
         {KeyPress::FullScreen},
         KEY_INPUT_RETURN,
         {0, 0}},
        {"Return alone is the game's", {{KEY_INPUT_RETURN}}, {KeyPress::Game}, KEY_INPUT_RETURN, {1, 1}},
        {"M mutes, with Alt too, and is never the game's",
         {{KEY_INPUT_M, false, false, true}, {KEY_INPUT_M, false, true}, {KEY_INPUT_M, true}, {KEY_INPUT_M}},
         {KeyPress::Mute, KeyPress::Held, KeyPress::Mute},
         KEY_INPUT_M,
         {0}},
        {"an unknown key asks nothing and shows nothing", {{0}}, {KeyPress::Game}, 0, {0}},
    };
    for (const Case& c : cases) {
        KeyLatch latch;
        std::vector<KeyPress> asked;
        for (const Event& e : c.events) {
            if (e.up) {
                latch.release(e.code);
            } else {
                asked.push_back(latch.press(e.code, e.repeat, e.alt));
            }
        }
        EXPECT_EQ(asked, c.asked) << c.name;
        for (std::size_t frame = 0; frame < c.shown.size(); ++frame) {
            char keys[256];
            latch.snapshot(keys);
            EXPECT_EQ(keys[c.key], c.shown[frame]) << c.name << ", snapshot " << frame;
        }
    }
}

// A window key's release lets the key be the game's again at its next press.
TEST(KeyLatch, HeldBackUntilReleased) {
    KeyLatch latch;
    char keys[256];
    latch.press(KEY_INPUT_RETURN, false, true);
    latch.snapshot(keys);
    EXPECT_EQ(keys[KEY_INPUT_RETURN], 0);
    latch.release(KEY_INPUT_RETURN);
    latch.press(KEY_INPUT_RETURN, false, false);
    latch.snapshot(keys);
    EXPECT_EQ(keys[KEY_INPUT_RETURN], 1);
}

TEST(KeyLatch, TapsForgottenAndKeysReleased) {
    KeyLatch latch;
    char keys[256];
    latch.press(KEY_INPUT_X, false, false);
    latch.release(KEY_INPUT_X);
    latch.forgetTaps();
    latch.snapshot(keys);
    EXPECT_EQ(keys[KEY_INPUT_X], 0) << "a tap on the way back from the background";
    latch.press(KEY_INPUT_DOWN, false, false);
    latch.releaseAll();
    latch.snapshot(keys);
    EXPECT_EQ(keys[KEY_INPUT_DOWN], 0);
}

// Where sound waits for a gesture: a key that may be one starts it and is a
// press in the game too (one press starts the game); Escape, modifiers and
// function keys are no gesture, and repeats ask nothing.
TEST(KeyLatch, TheKeyThatStartsSoundAlsoPlays) {
    KeyLatch latch;
    std::vector<int> asked;
    bool started = false;
    latch.onGesture([&] {
        asked.push_back(0);
        started = true;
    });
    char keys[256];
    for (const int none : {KEY_INPUT_ESCAPE, KEY_INPUT_LSHIFT, KEY_INPUT_RALT, KEY_INPUT_LWIN, KEY_INPUT_F1 + 4}) {
        EXPECT_EQ(latch.press(none, false, false), KeyPress::Game) << none;
    }
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(latch.press(KEY_INPUT_RETURN, false, false), KeyPress::Game);
    EXPECT_TRUE(started);
    latch.snapshot(keys);
    EXPECT_EQ(keys[KEY_INPUT_RETURN], 1) << "Return started the sound and is the game's press too";
    EXPECT_EQ(latch.press(KEY_INPUT_RETURN, true, false), KeyPress::Game) << "its repeats ask nothing";
    latch.release(KEY_INPUT_RETURN);
    EXPECT_EQ(latch.press(KEY_INPUT_RETURN, false, false), KeyPress::Game);
    latch.snapshot(keys);
    EXPECT_EQ(keys[KEY_INPUT_RETURN], 1);
    EXPECT_EQ(asked.size(), 2u);
}

}  // namespace
