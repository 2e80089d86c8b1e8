/*
 * Decodes an image only to learn whether it can be: success uses up the next handle, failure
 * returns -1 and uses none.
 */
#include "platform/null_output.h"

#include <SDL_image.h>

#include <cstdio>

namespace platform {

int NullOutput::loadImage(const char* path) {
    SDL_Surface* surface = IMG_Load(path);
    if (surface == nullptr) {
        std::fprintf(stderr, "olvend: cannot load image \"%s\": %s\n", path, IMG_GetError());
        return -1;
    }
    SDL_FreeSurface(surface);
    return loaded_++;
}

}  // namespace platform
