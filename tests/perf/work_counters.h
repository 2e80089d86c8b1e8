// Counts, for the whole process, the work a frame must not do once the game
// has started: heap allocations, files opened, texts rasterised and textures
// made. The counting is done by wrappers in this test binary around the C
// library's allocator and file calls and around SDL's and SDL_ttf's
// functions, so it sees the game, its libraries and SDL alike.
#pragma once

#include <cstdint>

namespace perf {

struct WorkCounts {
    std::uint64_t allocations = 0;     // malloc, calloc, realloc, memalign and friends (operator new included)
    std::uint64_t fileOpens = 0;       // open, openat, fopen (and their 64-bit names)
    std::uint64_t rasterisations = 0;  // TTF_Render* calls
    std::uint64_t textures = 0;        // SDL_CreateTexture, SDL_CreateTextureFromSurface

    bool none() const { return allocations == 0 && fileOpens == 0 && rasterisations == 0 && textures == 0; }
};

WorkCounts workSoFar();
WorkCounts operator-(const WorkCounts& later, const WorkCounts& earlier);

}  // namespace perf
