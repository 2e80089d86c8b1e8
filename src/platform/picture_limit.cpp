/*
 * Works out the largest picture size from the game's screen and words the refusal of a larger one.
 */
#include "platform/picture_limit.h"

#include <algorithm>

#include "platform/shared_constants.h"

namespace platform {

PictureLimit pictureLimit(int screenWidth, int screenHeight, int maxTextureSide) {
    PictureLimit limit{screenWidth * PICTURE_DENSITY_MOST * PICTURE_LIMIT_TIMES,
                       screenHeight * PICTURE_DENSITY_MOST * PICTURE_LIMIT_TIMES};
    // Each side is capped on its own: 9000x5000 with a maximum of 8192 becomes 8192x5000.
    if (maxTextureSide > 0) {
        limit.width = std::min(limit.width, maxTextureSide);
        limit.height = std::min(limit.height, maxTextureSide);
    }
    return limit;
}

std::string tooLarge(int width, int height, PictureLimit limit) {
    return "it is " + std::to_string(width) + "x" + std::to_string(height) + " pixels, more than the " +
           std::to_string(limit.width) + "x" + std::to_string(limit.height) + " a picture of the game can have";
}

}  // namespace platform
