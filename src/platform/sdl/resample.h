// Images resized for the scaled picture, once, when the scale changes: then
// every frame copies them pixel for pixel, on any renderer, with no scaling
// (and no temporary surface) at each drawing.
#pragma once

#include <SDL.h>

namespace platform {

// A new ARGB8888 surface holding `source` (ARGB8888) resized to width x
// height; nullptr on failure. A whole multiple of the source's size repeats
// each pixel (sharp); any other size is filtered, each channel on its own,
// with a tent filter: linear between pixels when enlarging, averaging the
// pixels covered when reducing.
// blended: the picture is drawn blended (its alpha seen), and its colours
// are mixed as seen, each as much as its alpha.
SDL_Surface* resampled(SDL_Surface* source, int width, int height, bool blended);

}  // namespace platform
