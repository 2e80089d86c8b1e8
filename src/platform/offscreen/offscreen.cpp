/*
 * Draws through the deferred canvas onto a surface in memory, by way of SDL's software renderer.
 * configure() and the setters for font and output size only store values that init() reads.
 * pixel() and save() finish the canvas and then flush the renderer before they touch the surface.
 */
#include "platform/offscreen/offscreen.h"

#include <SDL_image.h>

#include <string>

#include "platform/problems.h"

namespace platform {

void OffscreenOutput::configure(int width, int height, const char* /*caption*/) {
    width_ = width;
    height_ = height;
}

bool OffscreenOutput::init() {
    // A second init() keeps what it has, so a new size or font needs shutdown() first.
    if (renderer_ != nullptr) return true;
    // No alpha in the target: what is drawn is what a window would show.
    const bool sized = outputWidth_ > 0 && outputHeight_ > 0;
    // The output size counts only when both sides are positive: 1024x0 falls back to the picture's
    // own size.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, sized ? outputWidth_ : width_, sized ? outputHeight_ : height_, 32,
                                              SDL_PIXELFORMAT_RGB888);
    if (surface_ == nullptr) {
        reportProblem(std::string("cannot make an offscreen surface: ") + SDL_GetError());
        return false;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (renderer_ == nullptr) {
        reportProblem(std::string("cannot draw offscreen: ") + SDL_GetError());
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
        return false;
    }
    deferred_.start(renderer_, width_, height_, fontFile_);
    return true;
}

void OffscreenOutput::shutdown() {
    // Kept drawings refer to the renderer's textures, so they go first, and the renderer goes
    // before the surface it draws on.
    deferred_.discard();
    deferred_.stop();
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
    surface_ = nullptr;
}

void OffscreenOutput::present() {
    if (renderer_ == nullptr) return;
    canvas_.finish();
    SDL_RenderPresent(renderer_);
}

unsigned OffscreenOutput::pixel(int x, int y) {
    if (surface_ == nullptr || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return 0;
    canvas_.finish();
    // SDL may still hold drawing commands in a batch of its own, which the surface would lack.
    if (renderer_ != nullptr) SDL_RenderFlush(renderer_);
    // The pitch counts bytes, so the row is found through a byte pointer.
    const auto* row =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch);
    return row[x] & 0x00ffffffu;
}

bool OffscreenOutput::save(const char* path) {
    if (surface_ == nullptr) return false;
    canvas_.finish();
    if (renderer_ != nullptr) SDL_RenderFlush(renderer_);
    if (IMG_SavePNG(surface_, path) != 0) {
        reportProblem(std::string("cannot save \"") + path + "\": " + IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace platform
