// Background music through SDL2_mixer: one piece at a time, looped or once.
// Without an audio device everything here is silent and the game goes on.
// A device that goes away while the game runs (the sound server restarted,
// a headset unplugged) is told once; the device is then looked for again
// every couple of seconds, and once one is there the piece the game plays
// by then goes on from where it would have been, the game's frames having
// counted the time.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/sdl/music_fade.h"

namespace platform {

class Music {
public:
    Music() = default;
    Music(const Music&) = delete;
    Music& operator=(const Music&) = delete;
    ~Music() { close(); }

    // Opens the audio device; on failure says so once on stderr and stays
    // silent. True when music can be heard. The first play() opens it when
    // nothing has tried to yet.
    bool open();
    // Once a frame: ends a finished fade, and starts what waited for it;
    // after a device went away, now and then opens one again. Never waits
    // (but for opening a device).
    void settle();
    // The device the music plays on went away: one line, then silence until
    // settle() finds a device again.
    void deviceRemoved();
    bool lost() const { return lost_; }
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
    bool openDevice(bool afterLoss);
    void reopen();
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
    int loops_ = 0;  // current_'s
    char playing_[1024] = {};
    // Loaded and waiting for the fade of what plays to end.
    Mix_Music* next_ = nullptr;
    int nextLoops_ = 0;
    char nextPath_[1024] = {};
    bool fading_ = false;
    int fadeFrames_ = 0;  // settle() calls since the fade began
    MusicFade fade_;
    bool audioStarted_ = false;
    bool tried_ = false;  // open() has run since the last close()

    // After the device went away: what the game plays meanwhile ("" for
    // nothing), how far into it the music was when it went or it was asked
    // for, and the frames since; the frames until the next look for a device.
    bool lost_ = false;
    char lostPath_[1024] = {};
    int lostLoops_ = 0;
    double lostAtSeconds_ = 0.0;
    int lostFrames_ = 0;
    int framesToReopen_ = 0;
};

}  // namespace platform
