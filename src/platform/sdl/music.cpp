#include "platform/sdl/music.h"

#include <SDL.h>
#include <SDL_loadso.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/problems.h"
#include "platform/sdl/decoder_messages.h"

namespace platform {
namespace {

void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// On a machine without a sound card ALSA's library prints a screenful of
// configuration errors while SDL looks for a device. The one line below says
// what matters, so ALSA's own messages are turned off, when there is an ALSA
// to turn off: the library is looked up (SDL does the same to use it), not
// linked, and is simply not found where there is none (Windows).
void quietAlsa() {
    void* alsa = SDL_LoadObject("libasound.so.2");
    if (alsa == nullptr) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    auto* set = reinterpret_cast<SetHandler>(SDL_LoadFunction(alsa, "snd_lib_error_set_handler"));
    if (set != nullptr) set(ignoreAlsaMessage);
    // Kept loaded: SDL opens the same library and the handler lives in it.
}

// SDL2_mixer's last step on every buffer it mixes, on the audio thread.
void applyFade(void* fade, Uint8* stream, int bytes) { static_cast<MusicFade*>(fade)->apply(stream, bytes); }

}  // namespace

// Says nothing itself: on the opening thread a line written to stderr could
// land while an image decoder has stderr caught, and be lost. What it has to
// say waits in said_ for the thread that plays.
void Music::openDevice() {
    said_[0] = '\0';
    quietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::snprintf(said_, sizeof said_, "olvend: no audio device (%s); the game runs without music\n",
                      SDL_GetError());
        return;
    }
    audioStarted_ = true;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 2048) != 0) {
        std::snprintf(said_, sizeof said_, "olvend: cannot open the audio device (%s); the game runs without music\n",
                      Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audioStarted_ = false;
        return;
    }
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
        std::snprintf(said_, sizeof said_, "olvend: no MP3 decoder (%s); the game runs without music\n",
                      Mix_GetError());
    }
    deviceOpen_ = true;
}

bool Music::open() {
    if (ready_) return true;
    const bool wasOpening = opening();
    if (!wasOpening) {
        openDevice();
        // Opened now, not in the background: nothing has been held since.
        paused_ = false;
    }
    finishOpening();
    return ready_;
}

void Music::openInBackground() {
    if (ready_ || opening()) return;
    openerDone_.store(false, std::memory_order_relaxed);
    deviceOpen_ = false;
    opener_ = SDL_CreateThread(
        [](void* data) {
            auto* music = static_cast<Music*>(data);
            music->openDevice();
            music->openerDone_.store(true, std::memory_order_release);
            return 0;
        },
        "olvend-audio", this);
    // No thread to be had: opened here and now instead.
    if (opener_ == nullptr) open();
}

void Music::settle() {
    if (opener_ != nullptr && openerDone_.load(std::memory_order_acquire)) finishOpening();
    // A device that stopped taking sound (unplugged, say) never finishes a
    // fade: after this many frames what played is stopped anyway.
    constexpr int kLongestFadeFrames = 30;
    if (fading_ && ++fadeFrames_ > kLongestFadeFrames) {
        finishFade(true);
    } else {
        finishFade(false);
    }
}

void Music::finishOpening() {
    if (opener_ != nullptr) {
        SDL_WaitThread(opener_, nullptr);
        opener_ = nullptr;
    }
    if (said_[0] != '\0') {
        std::fputs(said_, stderr);
        said_[0] = '\0';
    }
    if (deviceOpen_ && !ready_) adopt();
    pending_ = false;
}

void Music::adopt() {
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
    if (pending_) start(pendingPath_, pendingType_);
}

void Music::close() {
    // Nothing starts on the way out, and nothing waits for a fade.
    pending_ = false;
    finishOpening();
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
    deviceOpen_ = false;
    if (audioStarted_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audioStarted_ = false;
    }
}

void Music::release() {
    playing_[0] = '\0';
    if (current_ == nullptr) return;
    Mix_HaltMusic();
    Mix_FreeMusic(current_);
    current_ = nullptr;
}

void Music::play(const char* path, int playType) {
    // Whatever played (or was to play) ends first, whether or not the new
    // file then opens.
    pending_ = false;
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
    if (opening()) {
        const std::size_t length = std::strlen(path);
        if (length < sizeof pendingPath_) {
            std::memcpy(pendingPath_, path, length + 1);
            pendingType_ = playType;
            pending_ = true;
        } else {
            std::fprintf(stderr, "olvend: cannot play music \"%s\": the path is too long\n", path);
        }
        return;
    }
    if (!ready_) return;
    start(path, playType);
}

void Music::start(const char* path, int playType) {
    DecoderMessages decoder;
    Mix_Music* loaded = Mix_LoadMUS(path);
    const std::string decoderSaid = decoder.finish();
    if (loaded == nullptr) {
        reportFileProblem(path,
                          std::string("cannot play music \"") + path + "\": " + Mix_GetError() +
                              DecoderMessages::aside(decoderSaid),
                          kWithoutMusic);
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
        std::fprintf(stderr, "olvend: cannot play music \"%s\": %s\n", path, Mix_GetError());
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
    pending_ = false;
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
