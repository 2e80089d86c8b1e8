// Between a face's key events and the game's keyboard snapshot, the same on
// every face (the desktop's SDL events, the browser's KeyboardEvents), with
// keys in the game's numbering (keys.h), each by its place on the keyboard:
//   - a key pressed and let go within one frame still shows in the next
//     snapshot (a short tap counts);
//   - the window's own keys are not the game's: F11, and Return with Alt
//     held, switch full screen, and M (the key in M's place on a US
//     keyboard, whatever its label) mutes the music; each is kept out of
//     the game's snapshots until it is let go. Alt+Return is the Windows
//     players' habit: were it also a Return press in the game it would pick
//     the title menu's entry or answer a prompt on the way;
//   - where sound may only start on a gesture (a browser), a key press that
//     may be one is also told to the face, and is a press in the game all
//     the same: one press starts the sound and the game, as in an app.
#pragma once

#include <functional>

namespace platform {

// What a key press asks of the face.
enum class KeyPress {
    Game,        // a key of the game's (or of nobody's)
    FullScreen,  // switch between the window and full screen
    Mute,        // mute or unmute the music
    Held,        // a window key held down: nothing more
};

class KeyLatch {
public:
    // `code` in the game's numbering, 0 for a key it lacks; `repeat` when
    // the keyboard repeats a key held down; `alt` with Alt held.
    KeyPress press(int code, bool repeat, bool alt);
    void release(int code);
    // The game's snapshot: keys held, less the window's own, plus the keys
    // tapped since the last snapshot, which are then forgotten.
    void snapshot(char keys[256]);
    // Taps since the last snapshot are not presses (those on the way back
    // from the background).
    void forgetTaps();
    // Lets go of every key (a new play, or keys whose release the face will
    // not hear).
    void releaseAll();
    // Where sound waits for a gesture: called at each press that may be one
    // (not Escape, a modifier or a function key, not a repeat), before the
    // press reaches the game. Without one, no press is a gesture.
    void onGesture(std::function<void()> startSound) { startSound_ = std::move(startSound); }

private:
    void hold(int code);

    char down_[256] = {};
    char tapped_[256] = {};
    char heldBack_[256] = {};
    std::function<void()> startSound_;
};

}  // namespace platform
