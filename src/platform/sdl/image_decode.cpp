#include "platform/sdl/image_decode.h"

#include <SDL_image.h>

#include <cstdio>
#include <string>

#include "platform/problems.h"
#include "platform/sdl/image_header.h"

namespace platform {

SDL_Surface* decodeImage(const char* path, int maxSide, bool quiet) {
    // A file whose header claims a size no texture can hold is refused
    // before the decoder allocates for it.
    int width = 0;
    int height = 0;
    if (imageSizeFromFile(path, width, height) && (width > maxSide || height > maxSide)) {
        if (quiet) return nullptr;
        reportFileProblem(path,
                          std::string("cannot load image \"") + path + "\": it claims " + std::to_string(width) + "x" +
                              std::to_string(height) + " pixels, more than the " + std::to_string(maxSide) + " allowed",
                          kWithoutPicture);
        return nullptr;
    }
    SDL_Surface* loaded = IMG_Load(path);
    if (loaded == nullptr && !quiet) {
        reportFileProblem(path, std::string("cannot load image \"") + path + "\": " + IMG_GetError(), kWithoutPicture);
    }
    return loaded;
}

}  // namespace platform
