// The drawing shared by the window and the offscreen surface: pictures as
// textures (their pixels from picture_pixels.h), texts rasterised
// (text_raster.h) and cached, all on one SDL renderer that the face made,
// fitted to its output (picture_fit.h). The faces differ only in where the
// renderer draws.
//
// The game draws in the coordinates of its own picture (800x600). Where the
// output has another size (a resized window, full screen, a HiDPI display),
// the picture is scaled to fit, its shape kept, centred between black bars:
// images are resized once for that scale (smoothly at a fractional scale,
// each pixel repeated at a whole one), and texts rasterised at the scaled
// size, so that their strokes are as sharp as the font makes them there.
// Every frame then copies pixel for pixel, as at the picture's own size.
//
// Why not leave the scaling to the renderer: SDL's software renderer (the
// offscreen face's, and a window's without a GPU) makes temporary surfaces
// for every filtered copy of a blended or format-converted texture, and its
// filter smears a one-pixel line over five. Drawn that way, with the denser
// set's pixels as they are, a room frame at 1920x1080 took about 6.6 ms
// instead of 0.76, for a quicker switch to full screen only. Drawing the
// whole frame at 2x into one target and scaling that once cost it about
// 5.3 ms a frame instead of 1, and would still leave the texts to be drawn
// at the output's own pixels apart from it.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/sdl/picture_fit.h"
#include "platform/sdl/picture_pixels.h"
#include "platform/sdl/text_raster.h"
#include "platform/shared_constants.h"

namespace platform {

class Canvas {
public:
    // Pixels between the tops of two lines of one text.
    static constexpr int kLineAdvance = TEXT_LINE_ADVANCE;

    Canvas() = default;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    virtual ~Canvas() { stop(); }

    // Starts drawing a picture of `width` x `height` on `renderer` (kept, not
    // owned), fitted to the renderer's output, and looks up the font, or
    // takes `fontFile` when one is given. A missing font is reported once on
    // stderr; text then draws nothing.
    void start(SDL_Renderer* renderer, int width, int height, const std::string& fontFile = "");
    // Frees every texture and the font. The renderer is the face's to free.
    void stop();

    void clear();
    // Draws whatever a face kept back of the drawings so far (see draw); the
    // canvas calls it before it changes a texture.
    virtual void flush() {}
    int loadImage(const char* path);
    // An id for the picture at `path`, read later: at its first drawing, or
    // by makeWaitingImage(), whichever comes first. Only its header is read
    // now; a file whose header cannot be read is loaded at once (and so
    // told at once, as loadImage tells it).
    int loadImageLater(const char* path);
    // Reads the first picture still waiting to be read. False when none was.
    bool makeWaitingImage();
    void drawImage(int x, int y, int image, bool transparent, bool mirrored);

    void setFontSize(int size);
    void setFontType(int type);
    void drawText(int x, int y, const char* text, unsigned color);
    void prepareText(const char* text, unsigned color);

    // Fits the picture to an output of this many pixels (the renderer's
    // output size, asked again whenever it may have changed): the scale and
    // the bars are worked out and the renderer's viewport set to the
    // picture. Cheap, and no allocation; the images and texts made so far
    // keep the scale they were made at (stretched by the renderer meanwhile)
    // until remakeAtScale().
    void fitTo(int outputWidth, int outputHeight);
    // Resizes every image (decoded again from its file, as the decoded
    // pixels are not kept) and rasterises every cached text again at the
    // picture's scale; nothing when they are at that scale already.
    void remakeAtScale();
    bool atScale() const { return madeScale_ == fit_.scale; }
    // Output pixels per pixel of the game's picture.
    double scale() const { return fit_.scale; }
    // Where the picture is in the output, in output pixels.
    SDL_Rect picture() const { return fit_.picture; }

    // The largest width or height of an image this canvas accepts.
    bool hasFont() const { return raster_.hasFont(); }
    // The height of a character cell, at the scale the texts are made at.
    int fontHeight() const { return raster_.cellHeight(); }
    std::size_t cachedTexts() const { return texts_.size(); }
    std::size_t waitingImages() const {
        return static_cast<std::size_t>(
            std::count_if(images_.begin(), images_.end(), [](const Image& i) { return i.waiting; }));
    }

protected:
    // One drawing; a clear when texture is nullptr.
    struct Drawing {
        SDL_Texture* texture;
        SDL_Rect where;
        SDL_BlendMode mode;
        bool flipped;
    };
    // Each drawing goes here; this one runs it on the renderer at once. A
    // face that keeps drawings back (offscreen/deferred_canvas.h) runs them
    // at its flush().
    virtual void draw(const Drawing& drawing) { run(drawing); }
    void run(const Drawing& drawing);

private:
    struct Image {
        SDL_Texture* texture = nullptr;   // at the scale made at
        SDL_Texture* mirrored = nullptr;  // made for sprite-sized images
        std::string path;                 // img/NAME (or its language's variant), read again at another scale
        int width = 0;                    // in the game's pixels
        int height = 0;
        int density = 1;    // the set its textures were made from: its file's pixels per game pixel
        int madeWidth = 0;  // the textures' size
        int madeHeight = 0;
        bool opaque = false;                      // every pixel's alpha is 255: blending changes nothing
        bool binaryAlpha = false;                 // every pixel's alpha is 0 or 255
        SDL_BlendMode mode = SDL_BLENDMODE_NONE;  // the way it was first drawn (see warm)
        bool waiting = false;                     // not read yet (loadImageLater)
    };
    struct TextKey {
        std::string text;
        unsigned color;
    };
    struct TextLookup {
        std::string_view text;
        unsigned color;
    };
    // Ordered on (text, colour); accepts a lookup key without building a
    // string, so a cache hit allocates nothing.
    struct TextOrder {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            const int c = std::string_view(a.text).compare(std::string_view(b.text));
            return c < 0 || (c == 0 && a.color < b.color);
        }
    };
    struct TextTexture {
        SDL_Texture* texture = nullptr;  // nullptr for a text with nothing to draw
        int width = 0;
        int height = 0;
    };

    const TextTexture* text(const char* text, unsigned color);
    void warm(SDL_Texture* texture, SDL_BlendMode mode);
    DecodedImage readAtScale(const std::string& path, int& density, bool quiet);
    SDL_Texture* textureAtScale(SDL_Surface* pixels, const Image& image, int& width, int& height);
    bool makeTextures(Image& image, const DecodedImage& decoded, bool warmed = true);
    bool make(Image& image, bool warmed = true);
    void remakeImage(Image& image);
    void setScaleModes();
    static void freeImage(Image& image);
    TextTexture rasterise(const char* text, unsigned color);
    void sizeFont();
    void dropTexts();

    SDL_Renderer* renderer_ = nullptr;
    PictureLimit limit_;  // the largest picture read, and any copy made of one
    std::vector<Image> images_;
    bool drawnSinceClear_ = true;  // false while the whole target is known to be black
    bool software_ = false;        // the renderer is SDL's software one
    int width_ = 0;                // the game's picture, in its own pixels
    int height_ = 0;
    PictureFit fit_;          // its place in the output (the viewport)
    double madeScale_ = 1.0;  // the scale the images and cached texts were made at

    TextRaster raster_;
    int fontSize_ = 16;  // a character cell's height in the picture
    std::map<TextKey, TextTexture, TextOrder> texts_;
};

// An output that draws with a Canvas: the window and the offscreen surface
// differ only in where the canvas's renderer draws and how a frame is shown.
class CanvasOutput : public Output {
public:
    // `canvas` is the face's own, kept, not owned.
    explicit CanvasOutput(Canvas& canvas) : canvas_(canvas) {}
    void clear() override { canvas_.clear(); }
    int loadImage(const char* path) override { return canvas_.loadImage(path); }
    void drawImage(int x, int y, int image, bool transparent, bool mirrored) override {
        canvas_.drawImage(x, y, image, transparent, mirrored);
    }
    void setFontSize(int size) override { canvas_.setFontSize(size); }
    void setFontType(int type) override { canvas_.setFontType(type); }
    void drawText(int x, int y, const char* text, unsigned color) override { canvas_.drawText(x, y, text, color); }
    void prepareText(const char* text, unsigned color) override { canvas_.prepareText(text, color); }

    const Canvas& canvas() const { return canvas_; }

protected:
    Canvas& canvas_;
};

}  // namespace platform
