// The offscreen face: the window's drawing code on an SDL software renderer
// over an 800x600 surface in memory. Needs no display and plays no music;
// a frame can be read back pixel by pixel or saved as a PNG.
#pragma once

#include <SDL.h>

#include <string>

#include "platform/backend.h"
#include "platform/sdl/canvas.h"

namespace platform {

class OffscreenOutput : public CanvasOutput {
public:
    OffscreenOutput() = default;
    OffscreenOutput(const OffscreenOutput&) = delete;
    OffscreenOutput& operator=(const OffscreenOutput&) = delete;
    ~OffscreenOutput() override { shutdown(); }

    void configure(int width, int height, const char* caption) override;
    bool init() override;
    void shutdown() override;
    void present() override;
    void playMusic(const char*, int) override {}
    void stopMusic() override {}

    // Draws text in this font file rather than the one fontconfig finds;
    // takes effect at init.
    void useFontFile(std::string file) { fontFile_ = std::move(file); }

    // What has been drawn so far, as 0xRRGGBB; 0 outside the surface.
    unsigned pixel(int x, int y);
    // Saves what has been drawn as a PNG. False, with a line on stderr, on failure.
    bool save(const char* path);

    int width() const { return width_; }
    int height() const { return height_; }

private:
    int width_ = 800;
    int height_ = 600;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::string fontFile_;
};

}  // namespace platform
