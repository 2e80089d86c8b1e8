#include "platform/sdl/image_decode.h"

#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/sdl/decoder_messages.h"
#include "platform/sdl/image_header.h"

namespace platform {

SDL_Surface* decodeImage(const char* path, int maxSide, bool quiet) {
    // A file whose header claims a size no texture can hold is refused
    // before the decoder allocates for it.
    int width = 0;
    int height = 0;
    if (imageSizeFromFile(path, width, height) && (width > maxSide || height > maxSide)) {
        if (quiet) return nullptr;
        std::fprintf(stderr, "olvend: cannot load image \"%s\": it claims %dx%d pixels, more than the %d allowed\n",
                     path, width, height, maxSide);
        return nullptr;
    }
    DecoderMessages decoder;
    SDL_Surface* loaded = IMG_Load(path);
    const std::string decoderSaid = decoder.finish();
    if (loaded == nullptr && !quiet) {
        std::fprintf(stderr, "olvend: cannot load image \"%s\": %s%s\n", path, IMG_GetError(),
                     DecoderMessages::aside(decoderSaid).c_str());
    }
    return loaded;
}

}  // namespace platform
