// Decoding an image file into an SDL surface, with the checks every face
// makes: a header claiming more pixels than a picture of the game can have
// is refused before decoding, and any failure is one line on stderr naming
// the file.
#pragma once

#include <SDL.h>

#include "platform/picture_limit.h"

namespace platform {

// The decoded image (free it with SDL_FreeSurface), or nullptr after one
// line on stderr (none when `quiet`).
SDL_Surface* decodeImage(const char* path, PictureLimit limit, bool quiet = false);

}  // namespace platform
