#include "platform/sdl/picture_pixels.h"

#include <string>

#include "platform/colour_key.h"
#include "platform/problems.h"
#include "platform/sdl/image_decode.h"
#include "platform/shared_constants.h"

namespace platform {
namespace {

// A picture without an alpha channel is drawn with black (COLOR_KEY) as its
// transparent colour when asked to be transparent (colour_key.h). Whether
// any pixel was black.
bool keyBlack(SDL_Surface* surface) {
    static_assert(SDL_BYTEORDER == SDL_LIL_ENDIAN, "ARGB8888 is read as B, G, R, A bytes");
    bool keyed = false;
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y) {
        unsigned char* row = static_cast<Uint8*>(surface->pixels) + y * surface->pitch;
        keyed = keyOut(row, static_cast<std::size_t>(surface->w), ByteOrder::Bgra) || keyed;
    }
    SDL_UnlockSurface(surface);
    return keyed;
}

// Gives each clear pixel next to a seen one the colour of its seen
// neighbours (its alpha stays 0). A renderer that filters a blended copy
// (a scaled copy on a GPU's renderer) mixes neighbouring pixels' colours
// before their alphas are seen; a clear pixel's own colour (black, mostly)
// would then darken the edge it borders, a dark fringe round a sprite.
// Drawn unfiltered, a clear pixel shows nothing whatever its colour.
void bleedEdges(SDL_Surface* surface) {
    SDL_LockSurface(surface);
    const auto row = [&](int y) {
        return reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
    };
    for (int y = 0; y < surface->h; ++y) {
        Uint32* pixels = row(y);
        for (int x = 0; x < surface->w; ++x) {
            if ((pixels[x] >> 24) != 0) continue;
            Uint32 sum[3] = {};
            Uint32 seen = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                if (y + dy < 0 || y + dy >= surface->h) continue;
                const Uint32* near = row(y + dy);
                for (int dx = -1; dx <= 1; ++dx) {
                    if (x + dx < 0 || x + dx >= surface->w) continue;
                    const Uint32 pixel = near[x + dx];
                    const Uint32 alpha = pixel >> 24;
                    for (int c = 0; c < 3; ++c) sum[c] += ((pixel >> (8 * c)) & 0xffu) * alpha;
                    seen += alpha;
                }
            }
            if (seen == 0) continue;
            Uint32 colour = 0;
            for (int c = 0; c < 3; ++c) colour |= ((sum[c] + seen / 2) / seen) << (8 * c);
            pixels[x] = colour;
        }
    }
    SDL_UnlockSurface(surface);
}

// Whether every pixel's alpha is 255, and whether every one is 0 or 255.
void alphaKinds(SDL_Surface* surface, bool& opaque, bool& binary) {
    opaque = true;
    binary = true;
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h && binary; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            const Uint32 alpha = row[x] >> 24;
            if (alpha != 255) opaque = false;
            if (alpha != 0 && alpha != 255) {
                binary = false;
                break;
            }
        }
    }
    SDL_UnlockSurface(surface);
}

// A new surface holding `surface` mirrored left to right; nullptr on failure.
SDL_Surface* mirroredCopy(SDL_Surface* surface) {
    SDL_Surface* mirror = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, surface->format->format);
    if (mirror == nullptr) return nullptr;
    SDL_LockSurface(surface);
    SDL_LockSurface(mirror);
    for (int y = 0; y < surface->h; ++y) {
        const auto* from =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(mirror->pixels) + y * mirror->pitch);
        for (int x = 0; x < surface->w; ++x) to[surface->w - 1 - x] = from[x];
    }
    SDL_UnlockSurface(mirror);
    SDL_UnlockSurface(surface);
    return mirror;
}

}  // namespace

DecodedImage readPicture(const char* path, PictureLimit limit, bool twinned, bool quiet) {
    DecodedImage decoded;
    SDL_Surface* loaded = decodeImage(path, limit, quiet);
    if (loaded == nullptr) return decoded;
    const bool hasAlpha = loaded->format->Amask != 0 || SDL_HasColorKey(loaded);
    // A colour key (a palette image's transparent entry) becomes alpha here.
    SDL_Surface* pixels = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (pixels == nullptr) {
        if (!quiet) {
            reportFileProblem(path, std::string("cannot load image \"") + path + "\": " + SDL_GetError(),
                              kWithoutPicture);
        }
        return decoded;
    }
    if (!hasAlpha) {
        // Every pixel opaque or clear now, in the one pass.
        decoded.opaque = !keyBlack(pixels);
        decoded.binaryAlpha = true;
    } else {
        alphaKinds(pixels, decoded.opaque, decoded.binaryAlpha);
        if (!decoded.opaque) bleedEdges(pixels);
    }
    // Without a twin, a turned drawing falls back on the flip.
    if (twinned && pixels->w * pixels->h <= kMirroredTwinMaxPixels) decoded.mirrored = mirroredCopy(pixels);
    decoded.pixels = pixels;
    return decoded;
}

void freeDecoded(DecodedImage& decoded) {
    if (decoded.pixels != nullptr) SDL_FreeSurface(decoded.pixels);
    if (decoded.mirrored != nullptr) SDL_FreeSurface(decoded.mirrored);
    decoded = DecodedImage{};
}

}  // namespace platform
