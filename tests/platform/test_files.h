// Scratch files for the platform tests: a fresh directory per process and
// small images made with SDL, so no test depends on the game's assets.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

namespace testfiles {

// A directory made once per process under $TMPDIR, removed at exit.
const std::string& scratchDir();
std::string scratchPath(const std::string& name);

void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes);
void writeText(const std::string& path, const std::string& text);
// The game's own lines ("olvend: ...") in what was said on stderr: a
// decoder may say its own piece too (libpng, mpg123), which is theirs.
int gameLines(const std::string& said);

// An image of w x h pixels where pixel (x, y) is fill(x, y) as 0xAARRGGBB.
// PNG with an alpha channel, PNG without one (alpha ignored), or JPEG.
enum class Kind { PngAlpha, PngOpaque, Jpeg };
template <class Fill>
std::string makeImage(const std::string& name, Kind kind, int w, int h, Fill fill);

// Saves `surface` (freed here) as `name` in the scratch directory.
std::string saveSurface(const std::string& name, Kind kind, SDL_Surface* surface);

template <class Fill>
std::string makeImage(const std::string& name, Kind kind, int w, int h, Fill fill) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(
        0, w, h, 32, kind == Kind::PngAlpha ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < w; ++x) row[x] = static_cast<Uint32>(fill(x, y));
    }
    return saveSurface(name, kind, surface);
}

// Runs a shell command; returns its exit status and fills `out` with its
// standard output (standard error too when `withStderr`).
int run(const std::string& command, std::string& out, bool withStderr = false);
// The same, with its standard error apart in `err`.
int run(const std::string& command, std::string& out, std::string& err);

}  // namespace testfiles
