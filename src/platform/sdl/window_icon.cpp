/*
 * Decodes the PNG bytes linked into the program with SDL_image and hands the picture to SDL as the
 * window's icon.
 */
#include "platform/sdl/window_icon.h"

#include <SDL_image.h>

#include <cstddef>
#include <string>

#include "platform/problems.h"

namespace platform {

// Made from packaging/olvend.png at build time (cmake/EmbedFile.cmake).
extern const unsigned char kWindowIconPng[];
extern const std::size_t kWindowIconPng_SIZE;

void setWindowIcon(SDL_Window* window) {
    if (window == nullptr) return;
    SDL_RWops* bytes = SDL_RWFromConstMem(kWindowIconPng, static_cast<int>(kWindowIconPng_SIZE));
    // The 1 makes IMG_Load_RW close `bytes`, even when decoding fails.
    SDL_Surface* icon = bytes != nullptr ? IMG_Load_RW(bytes, 1) : nullptr;
    if (icon == nullptr) {
        reportProblem(std::string("the window has no icon (") + IMG_GetError() + ")");
        return;
    }
    SDL_SetWindowIcon(window, icon);
    // SDL keeps its own copy of the pixels.
    SDL_FreeSurface(icon);
}

}  // namespace platform
