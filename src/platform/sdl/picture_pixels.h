// A picture's pixels made ready for the canvas's textures, before any
// renderer sees them: decoded to ARGB8888, black keyed out where the file
// has no alpha, its alpha sorted (opaque, or all 0 or 255), and, where
// asked for, a mirrored twin for sprite-sized pictures.
#pragma once

#include <SDL.h>

#include "platform/sdl/image_decode.h"

namespace platform {

// Pictures up to this many pixels get a mirrored twin on SDL's software
// renderer (the offscreen face's). Sprites are what a game turns round;
// drawing a turned picture from its twin is a plain copy, where flipping at
// each drawing costs that renderer a temporary surface every time: an
// allocation in every frame the boy faces left, which tests/perf
// (FrameWork) counts. A GPU's renderer flips as it copies, and gets none. A
// larger picture (a backdrop) drawn turned still works, through the flip.
inline constexpr int kMirroredTwinMaxPixels = 256 * 256;

struct DecodedImage {
    SDL_Surface* pixels = nullptr;    // ARGB8888; black is see-through where the file has no alpha
    SDL_Surface* mirrored = nullptr;  // its mirrored twin, for sprite-sized images where asked for
    bool opaque = false;              // every pixel's alpha is 255
    bool binaryAlpha = false;         // every pixel's alpha is 0 or 255
};

// The picture in `path`, within `limit`, with its twin if sprite-sized and
// `twinned`; nullptr pixels after one line on stderr (none when `quiet`).
DecodedImage readPicture(const char* path, PictureLimit limit, bool twinned, bool quiet = false);
void freeDecoded(DecodedImage& decoded);

}  // namespace platform
