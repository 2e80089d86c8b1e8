#include "platform/sdl/image_decode.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/problems.h"
#include "platform/sdl/image_header.h"
#include "platform/shared_constants.h"

namespace platform {
namespace {

bool within(int width, int height, PictureLimit limit) { return width <= limit.width && height <= limit.height; }

std::string tooLarge(const char* path, int width, int height, PictureLimit limit) {
    return std::string("cannot load image \"") + path + "\": it is " + std::to_string(width) + "x" +
           std::to_string(height) + " pixels, more than the " + std::to_string(limit.width) + "x" +
           std::to_string(limit.height) + " a picture of the game can have";
}

}  // namespace

PictureLimit pictureLimit(int screenWidth, int screenHeight, int maxTextureSide) {
    PictureLimit limit{screenWidth * PICTURE_DENSITY_MOST * PICTURE_LIMIT_TIMES,
                       screenHeight * PICTURE_DENSITY_MOST * PICTURE_LIMIT_TIMES};
    if (maxTextureSide > 0) {
        limit.width = std::min(limit.width, maxTextureSide);
        limit.height = std::min(limit.height, maxTextureSide);
    }
    return limit;
}

SDL_Surface* decodeImage(const char* path, PictureLimit limit, bool quiet) {
    int width = 0;
    int height = 0;
    if (imageSizeFromFile(path, width, height) && !within(width, height, limit)) {
        if (!quiet) reportFileProblem(path, tooLarge(path, width, height, limit), kWithoutPicture);
        return nullptr;
    }
    SDL_Surface* loaded = IMG_Load(path);
    if (loaded == nullptr) {
        if (!quiet) {
            reportFileProblem(path, std::string("cannot load image \"") + path + "\": " + IMG_GetError(),
                              kWithoutPicture);
        }
        return nullptr;
    }
    // A format whose header is not read above is held to the same limit
    // once decoded.
    if (!within(loaded->w, loaded->h, limit)) {
        if (!quiet) reportFileProblem(path, tooLarge(path, loaded->w, loaded->h, limit), kWithoutPicture);
        SDL_FreeSurface(loaded);
        return nullptr;
    }
    return loaded;
}

}  // namespace platform
