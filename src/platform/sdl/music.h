// Background music through SDL2_mixer: one piece at a time, looped or once.
// Without an audio device everything here is silent and the game goes on.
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
    // Once a frame: ends a finished fade, and starts what waited for it.
    // Never waits.
    void settle();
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
    bool audioStarted_ = false;
    bool tried_ = false;  // open() has run since the last close()
};

}  // namespace platform
