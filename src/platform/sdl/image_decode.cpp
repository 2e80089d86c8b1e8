/*
 * Loads a picture through two size checks around IMG_Load: first the size claimed in the header,
 * then that of the decoded surface. Each failure returns nullptr, after one report unless quiet;
 * only a surface within the limit reaches the caller, who then owns it.
 */
#include "platform/sdl/image_decode.h"

#include <SDL_image.h>

#include <cstdio>
#include <string>

#include "platform/image_header.h"
#include "platform/problems.h"

namespace platform {
namespace {

std::string refused(const char* path, int width, int height, PictureLimit limit) {
    return std::string("cannot load image \"") + path + "\": " + tooLarge(width, height, limit);
}

}  // namespace

SDL_Surface* decodeImage(const char* path, PictureLimit limit, bool quiet) {
    int width = 0;
    int height = 0;
    // A header that cannot be read is no refusal here: the file goes on to IMG_Load, which gives
    // either the error to report or a surface to measure.
    if (imageSizeFromFile(path, width, height) && !limit.holds(width, height)) {
        if (!quiet) reportFileProblem(path, refused(path, width, height, limit), kWithoutPicture);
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
    if (!limit.holds(loaded->w, loaded->h)) {
        if (!quiet) reportFileProblem(path, refused(path, loaded->w, loaded->h, limit), kWithoutPicture);
        SDL_FreeSurface(loaded);
        return nullptr;
    }
    return loaded;
}

}  // namespace platform
