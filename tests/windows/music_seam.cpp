// The music loop as the Windows build plays it: each MP3 through the
// exe's own SDL2_mixer, opened and looped as the game does, and the stream
// the mixer hands the device kept until it has gone round twice. A decoder
// that honours the LAME header's encoder delay and padding plays exactly the
// loop again and again, so the stream repeats with the loop's length to the
// sample; one that plays the lead-in and padding as sound adds a gap at
// every turn, and the stream repeats with a longer period.
//
//   music_seam.exe FILE.mp3 LOOP_SAMPLES [FILE.mp3 LOOP_SAMPLES]...
//
// Run with SDL_AUDIODRIVER=disk and SDL_DISKAUDIODELAY=0: no sound card is
// needed and the mixer runs as fast as it can. Prints the period it found;
// exits 0 if every file repeats with its loop's length.
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Recording {
    SDL_atomic_t frames;  // stereo frames kept so far
    std::vector<Sint16> left;
};

// The mixer's last step, on the audio thread: the game's fade hooks in
// here too. Only the left channel is kept; the music is mono.
void keep(void* user, Uint8* stream, int bytes) {
    auto* recording = static_cast<Recording*>(user);
    const auto* samples = reinterpret_cast<const Sint16*>(stream);
    const int frames = bytes / 4;
    const int have = SDL_AtomicGet(&recording->frames);
    const int room = int(recording->left.size()) - have;
    const int take = frames < room ? frames : room;
    for (int i = 0; i < take; ++i) recording->left[std::size_t(have + i)] = samples[2 * i];
    SDL_AtomicAdd(&recording->frames, take);
}

// The same music: a turn of the loop decodes as the one before it but for a
// sample rounded the other way here and there (about 400 a turn, by one
// step each, with libmpg123 as built for Windows).
bool sameAt(const std::vector<Sint16>& s, std::size_t a, std::size_t b, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (std::abs(s[a + i] - s[b + i]) > 1) return false;
    }
    return true;
}

// Checks one file; says what it found.
bool check(const char* path, std::size_t loop) {
    // As the game opens the device and plays its music.
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 2048) != 0) {
        std::printf("music_seam: cannot open audio: %s\n", Mix_GetError());
        return false;
    }
    Mix_Init(MIX_INIT_MP3);
    Mix_Music* music = Mix_LoadMUS(path);
    if (music == nullptr) {
        std::printf("music_seam: %s: %s\n", path, Mix_GetError());
        Mix_CloseAudio();
        return false;
    }
    // Two turns of the loop, and room for the device's start and a longer
    // period than the loop's.
    const std::size_t margin = 44100;
    Recording recording{};
    recording.left.assign(2 * loop + 2 * margin, 0);
    Mix_SetPostMix(keep, &recording);
    Mix_PlayMusic(music, -1);
    while (std::size_t(SDL_AtomicGet(&recording.frames)) < recording.left.size()) SDL_Delay(1);
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltMusic();
    Mix_FreeMusic(music);
    Mix_CloseAudio();

    const std::vector<Sint16>& s = recording.left;
    std::size_t start = 0;
    while (start < margin && s[start] == 0) ++start;
    if (start == margin) {
        std::printf("music_seam: %s: the first second is silent\n", path);
        return false;
    }
    // The period: where a stretch from the first turn comes round again.
    const std::size_t from = start + loop / 4, probe = 4096;
    std::size_t period = 0;
    for (std::size_t p = loop / 2; from + p + probe <= s.size() && period == 0; ++p) {
        if (sameAt(s, from, from + p, probe)) period = p;
    }
    // The whole of the second turn, across the seam, must be the first again.
    const bool repeats = period == loop && sameAt(s, start, start + loop, loop);
    std::printf("music_seam: %s: repeats every %zu samples, the loop is %zu (%+ld)%s\n", path, period, loop,
                long(period) - long(loop), repeats ? "" : " - NOT SEAMLESS");
    return repeats;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc % 2 != 1) {
        std::fprintf(stderr, "usage: music_seam FILE.mp3 LOOP_SAMPLES...\n");
        return 2;
    }
    SDL_SetMainReady();
    if (SDL_Init(SDL_INIT_AUDIO) != 0) {
        std::printf("music_seam: %s\n", SDL_GetError());
        return 1;
    }
    bool ok = true;
    for (int i = 1; i + 1 < argc; i += 2) ok = check(argv[i], std::strtoul(argv[i + 1], nullptr, 10)) && ok;
    SDL_Quit();
    return ok ? 0 : 1;
}
