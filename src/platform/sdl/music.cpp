#include "platform/sdl/music.h"

#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/problems.h"

namespace platform {
namespace {

// SDL2_mixer's last step on every buffer it mixes, on the audio thread.
void applyFade(void* fade, Uint8* stream, int bytes) { static_cast<MusicFade*>(fade)->apply(stream, bytes); }

}  // namespace

bool Music::open() {
    if (ready_) return true;
    tried_ = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reportProblem(std::string("no audio device (") + SDL_GetError() + "); the game runs without music");
        return false;
    }
    audioStarted_ = true;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 2048) != 0) {
        reportProblem(std::string("cannot open the audio device (") + Mix_GetError() +
                      "); the game runs without music");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audioStarted_ = false;
        return false;
    }
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
        reportProblem(std::string("no MP3 decoder (") + Mix_GetError() + "); the game runs without music");
    }
    ready_ = true;
    // The fade works on the mixed samples as the device takes them; in any
    // other format than the one asked for, music simply starts and stops.
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) != 0 && format == AUDIO_S16SYS) {
        fade_.setFormat(frequency, channels);
        Mix_SetPostMix(applyFade, &fade_);
    }
    fade_.fadeOut(muted_);
    return true;
}

void Music::settle() {
    // A device that stopped taking sound (unplugged, say) never finishes a
    // fade: after this many frames what played is stopped anyway.
    constexpr int kLongestFadeFrames = 30;
    finishFade(fading_ && ++fadeFrames_ > kLongestFadeFrames);
}

void Music::close() {
    // Nothing starts on the way out, and nothing waits for a fade.
    dropNext();
    release();
    fading_ = false;
    if (ready_) {
        Mix_SetPostMix(nullptr, nullptr);
        fade_.setFormat(0, 0);
        Mix_CloseAudio();
        Mix_Quit();
        ready_ = false;
    }
    if (audioStarted_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audioStarted_ = false;
    }
    tried_ = false;
}

void Music::release() {
    playing_[0] = '\0';
    if (current_ == nullptr) return;
    Mix_HaltMusic();
    Mix_FreeMusic(current_);
    current_ = nullptr;
}

void Music::play(const char* path, int playType) {
    if (!tried_) open();
    // Whatever played ends first, whether or not the new file then opens.
    // Checked even when silent, so a missing file is reported on every
    // machine, with or without a sound card.
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        reportFileProblem(path, std::string("cannot open music \"") + path + "\": " + std::strerror(errno),
                          kWithoutMusic);
        endCurrent();
        return;
    }
    std::fclose(file);
    if (!ready_) return;
    start(path, playType);
}

void Music::start(const char* path, int playType) {
    Mix_Music* loaded = Mix_LoadMUS(path);
    if (loaded == nullptr) {
        reportFileProblem(path, std::string("cannot play music \"") + path + "\": " + Mix_GetError(), kWithoutMusic);
        endCurrent();
        return;
    }
    const int loops = playType == 3 ? -1 : 0;
    if (current_ == nullptr && !fading_) {
        begin(loaded, loops, path);
        return;
    }
    // Loaded now, so that a bad file is reported at once; it starts when
    // what plays has faded out.
    dropNext();
    next_ = loaded;
    nextLoops_ = loops;
    std::snprintf(nextPath_, sizeof nextPath_, "%s", path);
    beginFade();
}

void Music::begin(Mix_Music* music, int loops, const char* path) {
    current_ = music;
    std::snprintf(playing_, sizeof playing_, "%s", path);
    if (Mix_PlayMusic(current_, loops) != 0) {
        reportFileProblem(path, std::string("cannot play music \"") + path + "\": " + Mix_GetError(), kWithoutMusic);
        release();
        return;
    }
    if (paused_) Mix_PauseMusic();
}

// Music stops with a short fade rather than mid-waveform, and the next piece
// waits for it. Neither side waits for the other: the audio thread fades,
// and each frame's settle() looks whether the fade is done.
void Music::beginFade() {
    if (!fading_) {
        fading_ = true;
        fadeFrames_ = 0;
        fade_.fadeOut(true);
    }
    finishFade(false);
}

void Music::finishFade(bool anyway) {
    if (!fading_ || !(anyway || fade_.silent())) return;
    release();
    fading_ = false;
    // The next piece starts while the gain is still down, and only then is
    // the gain raised, so that the piece rises from silence. Raised first,
    // the gain could come up on the silence between the two pieces, and the
    // new one would start at full level: a click.
    if (next_ != nullptr) {
        Mix_Music* next = next_;
        next_ = nullptr;
        begin(next, nextLoops_, nextPath_);
    }
    if (!muted_) fade_.fadeOut(false);
}

void Music::endCurrent() {
    dropNext();
    if (current_ != nullptr) beginFade();
}

void Music::dropNext() {
    if (next_ == nullptr) return;
    Mix_FreeMusic(next_);
    next_ = nullptr;
}

void Music::stop() { endCurrent(); }

void Music::mute(bool muted) {
    muted_ = muted;
    // During a fade the sound stays down; its end brings it back unless muted.
    if (!fading_) fade_.fadeOut(muted);
}

void Music::pause(bool paused) {
    paused_ = paused;
    if (!ready_) return;
    if (paused) {
        Mix_PauseMusic();
    } else {
        Mix_ResumeMusic();
    }
}

}  // namespace platform
