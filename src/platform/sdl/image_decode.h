// Decoding an image file into an SDL surface, with the checks every face
// makes: a header claiming more pixels than allowed is refused before
// decoding, and any failure is one line on stderr naming the file.
#pragma once

#include <SDL.h>

namespace platform {

// The largest side accepted where the renderer states no limit of its own.
inline constexpr int kMaxImageSide = 16384;

// The decoded image (free it with SDL_FreeSurface), or nullptr after one
// line on stderr (none when `quiet`). `maxSide` bounds both the width and
// the height.
SDL_Surface* decodeImage(const char* path, int maxSide, bool quiet = false);

}  // namespace platform
