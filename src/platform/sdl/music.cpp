#include "platform/sdl/music.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/sdl/decoder_messages.h"

namespace platform {
namespace {

void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// On a machine without a sound card ALSA's library prints a screenful of
// configuration errors while SDL looks for a device. The one line below says
// what matters, so ALSA's own messages are turned off (when SDL will use
// ALSA at all: the library is looked up, not linked).
void quietAlsa() {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (alsa == nullptr) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    auto* set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (set != nullptr) set(ignoreAlsaMessage);
    // Kept loaded: SDL opens the same library and the handler lives in it.
}

// SDL2_mixer is loaded with the audio device, on the opening thread, rather
// than linked: it brings some twenty decoder libraries (FluidSynth, FLAC,
// Opus, PulseAudio's...) whose loading at process start would come before
// the game's first frame.
struct Mixer {
    decltype(&Mix_OpenAudio) openAudio = nullptr;
    decltype(&Mix_CloseAudio) closeAudio = nullptr;
    decltype(&Mix_Init) init = nullptr;
    decltype(&Mix_Quit) quit = nullptr;
    decltype(&Mix_LoadMUS) loadMusic = nullptr;
    decltype(&Mix_FreeMusic) freeMusic = nullptr;
    decltype(&Mix_PlayMusic) playMusic = nullptr;
    decltype(&Mix_HaltMusic) haltMusic = nullptr;
    decltype(&Mix_PauseMusic) pauseMusic = nullptr;
    decltype(&Mix_ResumeMusic) resumeMusic = nullptr;
    std::string problem;  // why it could not be loaded
};
Mixer mix;

template <class F>
bool findFunction(void* library, const char* name, F& function) {
    function = reinterpret_cast<F>(dlsym(library, name));
    return function != nullptr;
}

// True once every function is found; loaded once (and kept) per process.
bool loadMixer() {
    static std::once_flag once;
    static bool loaded = false;
    std::call_once(once, [] {
        void* library = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            const char* error = dlerror();
            mix.problem = error != nullptr ? error : "libSDL2_mixer-2.0.so.0 not found";
            return;
        }
        loaded = findFunction(library, "Mix_OpenAudio", mix.openAudio) && findFunction(library, "Mix_CloseAudio", mix.closeAudio) &&
                 findFunction(library, "Mix_Init", mix.init) && findFunction(library, "Mix_Quit", mix.quit) &&
                 findFunction(library, "Mix_LoadMUS", mix.loadMusic) && findFunction(library, "Mix_FreeMusic", mix.freeMusic) &&
                 findFunction(library, "Mix_PlayMusic", mix.playMusic) && findFunction(library, "Mix_HaltMusic", mix.haltMusic) &&
                 findFunction(library, "Mix_PauseMusic", mix.pauseMusic) && findFunction(library, "Mix_ResumeMusic", mix.resumeMusic);
        if (!loaded) mix.problem = "SDL2_mixer lacks a function the game uses";
    });
    return loaded;
}

}  // namespace

// Says nothing itself: on the opening thread a line written to stderr could
// land while an image decoder has stderr caught, and be lost. What it has to
// say waits in said_ for the thread that plays.
void Music::openDevice() {
    said_[0] = '\0';
    if (!loadMixer()) {
        std::snprintf(said_, sizeof said_, "olvend: no music player (%s); the game runs without music\n",
                      mix.problem.c_str());
        return;
    }
    quietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::snprintf(said_, sizeof said_, "olvend: no audio device (%s); the game runs without music\n",
                      SDL_GetError());
        return;
    }
    audioStarted_ = true;
    if (mix.openAudio(44100, AUDIO_S16SYS, 2, 2048) != 0) {
        std::snprintf(said_, sizeof said_, "olvend: cannot open the audio device (%s); the game runs without music\n",
                      Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audioStarted_ = false;
        return;
    }
    if ((mix.init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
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
    if (opener_ == nullptr || !openerDone_.load(std::memory_order_acquire)) return;
    finishOpening();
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
    if (pending_) start(pendingPath_, pendingType_);
}

void Music::close() {
    // Nothing starts on the way out.
    pending_ = false;
    finishOpening();
    release();
    if (ready_) {
        mix.closeAudio();
        mix.quit();
        ready_ = false;
    }
    deviceOpen_ = false;
    if (audioStarted_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audioStarted_ = false;
    }
}

void Music::release() {
    if (current_ == nullptr) return;
    mix.haltMusic();
    mix.freeMusic(current_);
    current_ = nullptr;
}

void Music::play(const char* path, int playType) {
    // Whatever played (or was to play) ends first, whether or not the new
    // file then opens.
    release();
    pending_ = false;
    // Checked even when silent, so a missing file is reported on every
    // machine, with or without a sound card.
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        std::fprintf(stderr, "olvend: cannot open music \"%s\": %s\n", path, std::strerror(errno));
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
    current_ = mix.loadMusic(path);
    const std::string decoderSaid = decoder.finish();
    if (current_ == nullptr) {
        std::fprintf(stderr, "olvend: cannot play music \"%s\": %s%s\n", path, Mix_GetError(),
                     DecoderMessages::aside(decoderSaid).c_str());
        return;
    }
    if (mix.playMusic(current_, playType == 3 ? -1 : 0) != 0) {
        std::fprintf(stderr, "olvend: cannot play music \"%s\": %s\n", path, Mix_GetError());
        mix.freeMusic(current_);
        current_ = nullptr;
        return;
    }
    if (paused_) mix.pauseMusic();
}

void Music::stop() {
    release();
    pending_ = false;
}

void Music::pause(bool paused) {
    paused_ = paused;
    if (!ready_) return;
    if (paused) {
        mix.pauseMusic();
    } else {
        mix.resumeMusic();
    }
}

}  // namespace platform
