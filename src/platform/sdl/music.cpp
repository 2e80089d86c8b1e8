#include "platform/sdl/music.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/problems.h"

namespace platform {
namespace {

// SDL2_mixer's last step on every buffer it mixes, on the audio thread.
void applyFade(void* fade, Uint8* stream, int bytes) { static_cast<MusicFade*>(fade)->apply(stream, bytes); }

}  // namespace

// Looked for again this often while the device is gone: each look starts
// SDL's audio afresh (its drivers try their servers and devices), a few
// milliseconds that a frame can spare now and then, not every frame.
constexpr int kFramesBetweenLooks = 120;

bool Music::open() {
    if (ready_) return true;
    tried_ = true;
    return openDevice(false);
}

bool Music::openDevice(bool afterLoss) {
    const bool quiet = afterLoss;  // a look for a device is no news
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (!quiet) reportProblem(std::string("no audio device (") + SDL_GetError() + "); the game runs without music");
        return false;
    }
    audioStarted_ = true;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 2048) != 0) {
        if (!quiet) {
            reportProblem(std::string("cannot open the audio device (") + Mix_GetError() +
                          "); the game runs without music");
        }
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audioStarted_ = false;
        return false;
    }
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0 && !quiet) {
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
        // Back mid-piece, the music rises from silence rather than cut in.
        if (afterLoss) fade_.startSilent();
        Mix_SetPostMix(applyFade, &fade_);
    }
    fade_.fadeOut(muted_);
    return true;
}

void Music::settle() {
    if (lost_) {
        ++lostFrames_;
        if (--framesToReopen_ <= 0) reopen();
        return;
    }
    // A device that stopped taking sound (unplugged, say) never finishes a
    // fade: after this many frames what played is stopped anyway.
    constexpr int kLongestFadeFrames = 30;
    finishFade(fading_ && ++fadeFrames_ > kLongestFadeFrames);
}

void Music::deviceRemoved() {
    if (!ready_ || lost_) return;
    reportProblem("the audio device went away; the music comes back when there is one again");
    // What the player would hear next: the piece waiting for a fade if any,
    // from its start; else what plays, from where the device stopped taking
    // it (nothing, if it was fading out to end).
    lostPath_[0] = '\0';
    lostAtSeconds_ = 0.0;
    if (next_ != nullptr) {
        std::snprintf(lostPath_, sizeof lostPath_, "%s", nextPath_);
        lostLoops_ = nextLoops_;
    } else if (current_ != nullptr && !fading_) {
        std::snprintf(lostPath_, sizeof lostPath_, "%s", playing_);
        lostLoops_ = loops_;
        lostAtSeconds_ = std::max(0.0, Mix_GetMusicPosition(current_));
        if (Mix_PlayingMusic() == 0) lostPath_[0] = '\0';  // played once, and ended
    }
    lostFrames_ = 0;
    close();
    tried_ = true;  // a play() meanwhile does not try the device: settle() does
    lost_ = true;
    framesToReopen_ = kFramesBetweenLooks;
}

void Music::reopen() {
    framesToReopen_ = kFramesBetweenLooks;
    if (!openDevice(true)) return;
    lost_ = false;
    if (lostPath_[0] == '\0') return;
    Mix_Music* music = Mix_LoadMUS(lostPath_);
    if (music == nullptr) {
        reportFileProblem(lostPath_, std::string("cannot play music \"") + lostPath_ + "\": " + Mix_GetError(),
                          kWithoutMusic);
        return;
    }
    // The game's frames went on while nothing was heard: the piece goes on
    // from where they have brought it (round its loop, or not at all if a
    // piece played once has ended meanwhile).
    constexpr double kFramesPerSecond = 60.0;
    double at = lostAtSeconds_ + lostFrames_ / kFramesPerSecond;
    const double length = Mix_MusicDuration(music);
    if (length > 0.0 && at >= length) {
        if (lostLoops_ == 0) {
            Mix_FreeMusic(music);
            return;
        }
        at = std::fmod(at, length);
    }
    begin(music, lostLoops_, lostPath_);
    if (current_ != nullptr && at > 0.0) Mix_SetMusicPosition(at);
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
    lost_ = false;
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
        lostPath_[0] = '\0';
        endCurrent();
        return;
    }
    // SDL2_mixer takes an empty file for one with bad tags; say what it is.
    const bool empty = std::fgetc(file) == EOF;
    std::fclose(file);
    if (empty) {
        reportFileProblem(path, std::string("cannot play music \"") + path + "\": the file is empty", kWithoutMusic);
        lostPath_[0] = '\0';
        endCurrent();
        return;
    }
    if (lost_) {
        // Heard once a device is back, from its start counted from now.
        std::snprintf(lostPath_, sizeof lostPath_, "%s", path);
        lostLoops_ = playType == 3 ? -1 : 0;
        lostAtSeconds_ = 0.0;
        lostFrames_ = 0;
    }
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
    loops_ = loops;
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

void Music::stop() {
    lostPath_[0] = '\0';
    endCurrent();
}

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
