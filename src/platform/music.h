// Background music through SDL2_mixer: one piece at a time, looped or once.
// Without an audio device everything here is silent and the game goes on.
#pragma once

#include <SDL_mixer.h>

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
    void close();

    // Ends what plays, then plays `path`: playType 3 loops it, any other
    // type plays it once. A file that cannot be played is reported on stderr
    // and leaves silence.
    void play(const char* path, int playType);
    void stop();
    // Holds the music while the window is in the background.
    void pause(bool paused);

    bool audible() const { return ready_; }

private:
    void release();

    bool ready_ = false;
    bool audioStarted_ = false;
    bool paused_ = false;
    Mix_Music* current_ = nullptr;
};

}  // namespace platform
