// The offscreen face: the window's drawing code on an SDL software renderer
// over a surface in memory, 800x600 unless told another size (the picture
// then scaled to fit, as a window of that size shows it). Needs no display
// and plays no music; a frame can be read back pixel by pixel or saved as a
// PNG.
#pragma once

#include <SDL.h>

#include <string>

#include "platform/backend.h"
#include "platform/offscreen/deferred_canvas.h"

namespace platform {

class OffscreenOutput : public CanvasOutput {
public:
    OffscreenOutput() : CanvasOutput(deferred_) {}
    OffscreenOutput(const OffscreenOutput&) = delete;
    OffscreenOutput& operator=(const OffscreenOutput&) = delete;
    ~OffscreenOutput() override { shutdown(); }

    void configure(int width, int height, const char* caption) override;
    bool init() override;
    void shutdown() override;
    void present() override;
    void playMusic(const char*, int) override {}
    void stopMusic() override {}

    // Draws text in this font file rather than the one the game finds;
    // takes effect at init.
    void useFontFile(std::string file) { fontFile_ = std::move(file); }
    // Draws on a surface of this size rather than the picture's; takes
    // effect at init.
    void useOutputSize(int width, int height) {
        outputWidth_ = width;
        outputHeight_ = height;
    }

    // What has been drawn so far at (x, y) of the surface, as 0xRRGGBB; 0
    // outside it.
    unsigned pixel(int x, int y);
    // Saves what has been drawn as a PNG. False, with a line on stderr, on failure.
    bool save(const char* path);

    int width() const { return width_; }
    int height() const { return height_; }

private:
    int width_ = 800;
    int height_ = 600;
    int outputWidth_ = 0;  // 0: the picture's own size
    int outputHeight_ = 0;
    DeferredCanvas deferred_;  // the canvas_ of CanvasOutput
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::string fontFile_;
};

}  // namespace platform
