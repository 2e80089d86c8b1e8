// Decoding an image file into an SDL surface, with the checks every face
// makes: a header claiming more pixels than a picture of the game can have
// is refused before decoding, and any failure is one line on stderr naming
// the file.
#pragma once

#include <SDL.h>

namespace platform {

// The largest picture read, in its file's pixels.
struct PictureLimit {
    int width = 0;
    int height = 0;
};

// The largest picture file of a game of this screen (PICTURE_LIMIT_TIMES
// the screen at the densest set, on each side), refused from its header
// before any memory goes to it; never more than `maxTextureSide`, the
// renderer's own limit (0 where it states none).
PictureLimit pictureLimit(int screenWidth, int screenHeight, int maxTextureSide = 0);

// The decoded image (free it with SDL_FreeSurface), or nullptr after one
// line on stderr (none when `quiet`).
SDL_Surface* decodeImage(const char* path, PictureLimit limit, bool quiet = false);

}  // namespace platform
