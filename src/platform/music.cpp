#include "platform/music.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/decoder_messages.h"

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

}  // namespace

bool Music::open() {
    if (ready_) return true;
    quietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "olvend: no audio device (%s); the game runs without music\n", SDL_GetError());
        return false;
    }
    audioStarted_ = true;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 2048) != 0) {
        std::fprintf(stderr, "olvend: cannot open the audio device (%s); the game runs without music\n",
                     Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audioStarted_ = false;
        return false;
    }
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
        std::fprintf(stderr, "olvend: no MP3 decoder (%s); the game runs without music\n", Mix_GetError());
    }
    ready_ = true;
    paused_ = false;
    return true;
}

void Music::close() {
    release();
    if (ready_) {
        Mix_CloseAudio();
        Mix_Quit();
        ready_ = false;
    }
    if (audioStarted_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audioStarted_ = false;
    }
}

void Music::release() {
    if (current_ == nullptr) return;
    Mix_HaltMusic();
    Mix_FreeMusic(current_);
    current_ = nullptr;
}

void Music::play(const char* path, int playType) {
    // Whatever played ends first, whether or not the new file then opens.
    release();
    // Checked even when silent, so a missing file is reported on every
    // machine, with or without a sound card.
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        std::fprintf(stderr, "olvend: cannot open music \"%s\": %s\n", path, std::strerror(errno));
        return;
    }
    std::fclose(file);
    if (!ready_) return;
    DecoderMessages decoder;
    current_ = Mix_LoadMUS(path);
    const std::string decoderSaid = decoder.finish();
    if (current_ == nullptr) {
        std::fprintf(stderr, "olvend: cannot play music \"%s\": %s%s\n", path, Mix_GetError(),
                     DecoderMessages::aside(decoderSaid).c_str());
        return;
    }
    if (Mix_PlayMusic(current_, playType == 3 ? -1 : 0) != 0) {
        std::fprintf(stderr, "olvend: cannot play music \"%s\": %s\n", path, Mix_GetError());
        Mix_FreeMusic(current_);
        current_ = nullptr;
        return;
    }
    if (paused_) Mix_PauseMusic();
}

void Music::stop() { release(); }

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
