// The window's own keys, through SDL's dummy video driver: events pushed as
// the keyboard would send them, read back as the game reads its keys.
#include <gtest/gtest.h>

#include <SDL.h>

#include "dummy_window.h"
#include "platform/keys.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_window.h"

namespace {

class WindowKeys : public DummyWindow {
protected:
    void key(Uint32 type, SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
        SDL_Event event{};
        event.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = repeat;
        event.key.keysym.scancode = scancode;
        event.key.keysym.sym = sym;
        event.key.keysym.mod = mod;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    // One frame's worth: the events handled, then the game's key snapshot.
    void frame() {
        window.pollEvents();
        ASSERT_FALSE(window.closed());
        window.readKeys(keys);
    }

    char keys[256] = {};
};

TEST_F(WindowKeys, MTogglesTheMusicsMuteAndNeverReachesTheGame) {
    const int m = platform::keyCodeOf(SDL_SCANCODE_M);
    ASSERT_NE(m, 0);
    EXPECT_FALSE(window.musicMuted());
    key(SDL_KEYDOWN, SDL_SCANCODE_M, SDLK_m);
    frame();
    EXPECT_TRUE(window.musicMuted());
    EXPECT_EQ(keys[m], 0) << "M is not the game's";
    // Held down, the keyboard repeats it: still one toggle.
    key(SDL_KEYDOWN, SDL_SCANCODE_M, SDLK_m, KMOD_NONE, 1);
    frame();
    EXPECT_TRUE(window.musicMuted());
    key(SDL_KEYUP, SDL_SCANCODE_M, SDLK_m);
    frame();
    // With Shift (Caps Lock) too.
    key(SDL_KEYDOWN, SDL_SCANCODE_M, SDLK_m, KMOD_LSHIFT);
    frame();
    EXPECT_FALSE(window.musicMuted());
    EXPECT_EQ(keys[m], 0);
    key(SDL_KEYUP, SDL_SCANCODE_M, SDLK_m);
    // The game's keys are its own as before, and do not touch the music.
    key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, SDLK_RETURN);
    frame();
    EXPECT_EQ(keys[platform::keyCodeOf(SDL_SCANCODE_RETURN)], 1);
    EXPECT_FALSE(window.musicMuted());
}

// The key in M's place on a US keyboard, whatever its label (on a French
// one it types a comma), as the web face reads it too; the key labelled M
// elsewhere is then a key like any other.
TEST_F(WindowKeys, MutesByTheKeysPlaceNotItsLabel) {
    key(SDL_KEYDOWN, SDL_SCANCODE_M, SDLK_COMMA);
    frame();
    EXPECT_TRUE(window.musicMuted());
    EXPECT_EQ(keys[platform::keyCodeOf(SDL_SCANCODE_M)], 0);
    key(SDL_KEYUP, SDL_SCANCODE_M, SDLK_COMMA);
    const int semicolon = platform::keyCodeOf(SDL_SCANCODE_SEMICOLON);
    ASSERT_NE(semicolon, 0);
    key(SDL_KEYDOWN, SDL_SCANCODE_SEMICOLON, SDLK_m);
    frame();
    EXPECT_TRUE(window.musicMuted());
    EXPECT_EQ(keys[semicolon], 1);
}

// Back from full screen, the window manager gives the window the pointer
// and the focus again, and SDL lets go of Alt itself (it reads the keyboard
// as it is by then) ahead of the Return of an Alt+Return still queued: that
// Return is still the window's, not a press of the game's. Only in that
// batch of events: an Alt let go before a Return otherwise leaves a plain
// Return.
TEST_F(WindowKeys, AnAltLetGoOfBySdlOnTheWayBackStillHoldsForItsReturn) {
    const int enter = platform::keyCodeOf(SDL_SCANCODE_RETURN);
    auto windowEvent = [](Uint8 which) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = which;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    };
    struct Case {
        const char* name;
        Uint8 between;  // the window event between Alt's press and its release; 0 for none
        bool returnIsTheGames;
    };
    for (const Case& c :
         {Case{"pointer back", SDL_WINDOWEVENT_ENTER, false}, Case{"focus back", SDL_WINDOWEVENT_FOCUS_GAINED, false},
          Case{"Alt let go by the player", 0, true}}) {
        SCOPED_TRACE(c.name);
        key(SDL_KEYDOWN, SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT);
        if (c.between != 0) windowEvent(c.between);
        key(SDL_KEYUP, SDL_SCANCODE_LALT, SDLK_LALT);
        key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, SDLK_RETURN);
        frame();
        EXPECT_EQ(keys[enter], c.returnIsTheGames ? 1 : 0);
        key(SDL_KEYUP, SDL_SCANCODE_RETURN, SDLK_RETURN);
        frame();
        // The next Return, in a later batch, is the game's again.
        key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, SDLK_RETURN);
        frame();
        EXPECT_EQ(keys[enter], 1);
        key(SDL_KEYUP, SDL_SCANCODE_RETURN, SDLK_RETURN);
        frame();
    }
}

}  // namespace
