/*
 * Decodes each image just to test it, frees it and returns the next handle from 0; a failure uses
 * none.
 */
#include "platform/offscreen/null_output.h"

#include "platform/picture_variant.h"
#include "platform/sdl/image_decode.h"

namespace platform {

int NullOutput::loadImage(const char* path) {
    SDL_Surface* surface = decodeImage(pictureVariant(path).c_str(), pictureLimit(width_, height_));
    if (surface == nullptr) return -1;
    SDL_FreeSurface(surface);
    return loaded_++;
}

}  // namespace platform
