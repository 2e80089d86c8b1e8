// Background music through SDL2_mixer: one piece at a time, looped or once.
// Without an audio device everything here is silent and the game goes on.
// The device is opened on a thread of its own (openInBackground).
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>

#include "platform/sdl/music_fade.h"

namespace platform {

class Music {
public:
    Music() = default;
    Music(const Music&) = delete;
    Music& operator=(const Music&) = delete;
    ~Music() { close(); }

    // Opens the audio device; on failure says so once on stderr and stays
    // silent. True when music can be heard.
    bool open();
    // The same on a thread of its own, so that the game's first frame does
    // not wait for the device (looking for a missing one takes a while).
    // Music asked for meanwhile is remembered, and starts at the first
    // settle() after the device is open.
    void openInBackground();
    // On the thread that plays: once the opening thread has finished, joins
    // it and starts what was asked for meanwhile. Never waits for it.
    void settle();
    // Whether the opening thread has yet to be joined.
    bool opening() const { return opener_ != nullptr; }
    // Waits for the opening thread, then as settle().
    void finishOpening();
    // Waits for an opening thread still running, then closes the device.
    void close();

    // Ends what plays, then plays `path`: playType 3 loops it, any other
    // type plays it once. A file that cannot be played is reported on stderr
    // and leaves silence. What played fades out first (MusicFade), and the
    // new piece starts at the first settle() after that: neither call waits.
    void play(const char* path, int playType);
    // Fades out what plays, and ends it at the settle() after.
    void stop();
    // Holds the music while the window is in the background.
    void pause(bool paused);
    // Silences the music (with the short fade) and brings it back; pieces
    // go on playing and changing meanwhile, unheard.
    void mute(bool muted);
    bool muted() const { return muted_; }

    bool audible() const { return ready_; }
    // The file playing (fading out included), "" for none.
    const char* playing() const { return playing_; }
    // Whether what played is fading out, to end or to make way for another.
    bool fading() const { return fading_; }

private:
    void openDevice();  // on the opening thread
    void adopt();
    void start(const char* path, int playType);
    void begin(Mix_Music* music, int loops, const char* path);
    void beginFade();
    void finishFade(bool anyway);
    void endCurrent();
    void dropNext();
    void release();

    bool ready_ = false;
    bool paused_ = false;
    bool muted_ = false;
    Mix_Music* current_ = nullptr;
    char playing_[1024] = {};
    // Loaded and waiting for the fade of what plays to end.
    Mix_Music* next_ = nullptr;
    int nextLoops_ = 0;
    char nextPath_[1024] = {};
    bool fading_ = false;
    int fadeFrames_ = 0;  // settle() calls since the fade began
    MusicFade fade_;

    // Written by the opening thread before it sets openerDone_, read here
    // only after that (or after the join).
    bool deviceOpen_ = false;
    bool audioStarted_ = false;
    char said_[512] = {};  // its line for stderr, if any
    // An SDL thread rather than a std::thread: SDL frees what it keeps per
    // thread (its error message) when its own threads end.
    SDL_Thread* opener_ = nullptr;
    std::atomic<bool> openerDone_{false};

    // What to play once the device is open: a fixed buffer, so that asking
    // for music allocates nothing.
    bool pending_ = false;
    int pendingType_ = 0;
    char pendingPath_[1024] = {};
};

}  // namespace platform
