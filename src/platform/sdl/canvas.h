// The drawing shared by the window and the offscreen surface: pictures as
// textures (their pixels from picture_pixels.h), texts rasterised
// (text_raster.h) and cached, all on one SDL renderer that the face made,
// fitted to its output (picture_fit.h). The faces differ only in where the
// renderer draws.
//
// The game draws in the coordinates of its own picture (800x600). Where the
// output has another size (a resized window, full screen, a HiDPI display),
// the picture is scaled to fit, its shape kept, centred between black bars.
// The pictures come from the pack's set for the output's density
// (picture_variant.h: img/, img@2x/, img@3x/) as they are, never resized on
// the CPU: the renderer stretches each copy to its scaled rectangle,
// filtered unless that is a whole multiple of its pixels. Texts are
// rasterised at the output's own scale and copied pixel for pixel, so that
// their strokes are as sharp as the font makes them there.
//
// On SDL's software renderer (the offscreen face's, and a window's without
// a GPU), which makes temporary surfaces for every filtered copy of a
// blended or format-converted texture, in every frame, a frame's pictures
// are drawn pixel for pixel into one frame of the density's size instead,
// and that frame, opaque and in the output's own format, is scaled onto
// the output once (finish), before the frame's first text; see makeFrame
// for why only there.
#pragma once

#include <SDL.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/picture_fit.h"
#include "platform/sdl/picture_pixels.h"
#include "platform/sdl/text_raster.h"
#include "platform/shared_constants.h"

namespace platform {

inline SDL_Rect sdlRect(const PixelRect& r) { return SDL_Rect{r.x, r.y, r.w, r.h}; }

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
    // Where the pictures go into a frame at the pack's density (the
    // software renderer's, see the top of this file), scales it onto the
    // output, and what is drawn after goes onto the output itself; then
    // runs whatever a face kept back. The canvas calls it before the
    // frame's first text; a face calls it before it shows a frame or reads
    // its pixels.
    void finish();
    int loadImage(const char* path);
    void drawImage(int x, int y, int image, bool transparent, bool mirrored);

    void setFontSize(int size);
    void setFontType(int type);
    void drawText(int x, int y, const char* text, unsigned color);
    void prepareText(const char* text, unsigned color);

    // Fits the picture to an output of this many pixels (the renderer's
    // output size, asked again whenever it may have changed): the scale and
    // the bars are worked out and the renderer's viewport set to the
    // picture. The images and texts made so far keep the density and the
    // scale they were made at (stretched by the renderer meanwhile) until
    // remakeAtScale(); only the frame of that density is made again when
    // the output needs another.
    void fitTo(int outputWidth, int outputHeight);
    // Makes the picture's scale the one images and texts are made at: each
    // is made again at it when it is next drawn (an image read again from
    // the set that scale wants, where that is another density; a text
    // rasterised again), and keeps what it had until then. Nothing when the
    // canvas is at that scale already.
    //
    // Only what the screen draws is made, not every picture of the game at
    // once: made all at once, the pictures the screen does not draw, at the
    // densest set, kept a full screen at 3840x2160 at 2.01 times the bare
    // loop's peak memory (make bench, "peak RSS after 10 s of play, full
    // screen 3840x2160"), and its switch at 557 ms to the first sharp frame
    // ("full screen 3840x2160: switch to the first sharp frame").
    void remakeAtScale();
    bool atScale() const { return madeScale_ == fit_.scale; }
    // Output pixels per pixel of the game's picture.
    double scale() const { return fit_.scale; }
    // Where the picture is in the output, in output pixels.
    SDL_Rect picture() const { return sdlRect(fit_.picture); }

    // The largest width or height of an image this canvas accepts.
    bool hasFont() const { return raster_.hasFont(); }
    // The height of a character cell, at the scale the texts are made at.
    int fontHeight() const { return raster_.cellHeight(); }
    std::size_t cachedTexts() const { return texts_.size(); }
    // The density the frame's pictures are drawn at: output pixels per game
    // pixel before the renderer's scaling, if any.
    int density() const { return density_; }

protected:
    // One drawing; a clear (of the output, and of the frame where there is
    // one) when texture is nullptr.
    struct Drawing {
        SDL_Texture* texture;
        SDL_Rect where;
        SDL_BlendMode mode;
        bool flipped;
        bool intoFrame;  // into the frame at the pack's density; else onto the output
    };
    // Each drawing goes here; this one runs it on the renderer at once. A
    // face that keeps drawings back (offscreen/deferred_canvas.h) runs them
    // at its flush().
    virtual void draw(const Drawing& drawing) { run(drawing); }
    // Runs whatever a face kept back of the drawings so far; the canvas
    // calls it before it changes a texture or a target.
    virtual void flush() {}
    void run(const Drawing& drawing);
    // Whether the drawing is the frame's own, onto the output.
    bool ofTheFrame(const Drawing& drawing) const { return frame_ != nullptr && drawing.texture == frame_; }
    // The frame's size, where there is a frame.
    SDL_Rect frameRect() const { return SDL_Rect{0, 0, width_ * density_, height_ * density_}; }

private:
    struct Image {
        SDL_Texture* texture = nullptr;   // its file's pixels, as they are
        SDL_Texture* mirrored = nullptr;  // on the software renderer, for sprite-sized images (picture_pixels.h)
        std::string path;                 // img/NAME (or its language's variant), read again at another density
        int width = 0;                    // in the game's pixels
        int height = 0;
        int density = 1;           // the set its textures were made from: its file's pixels per game pixel
        int madeFor = 1;           // the canvas's density_ when they were made (or last tried)
        bool opaque = false;       // every pixel's alpha is 255: blending changes nothing
        bool binaryAlpha = false;  // every pixel's alpha is 0 or 255
        SDL_BlendMode mode = SDL_BLENDMODE_NONE;        // the way it is expected to be drawn (see warm)
        SDL_ScaleMode sampling = SDL_ScaleModeNearest;  // its textures' scale mode as last set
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
        double scale = 1.0;  // the scale it was rasterised at
        SDL_ScaleMode sampling = SDL_ScaleModeNearest;
    };

    TextTexture* text(const char* text, unsigned color);
    DecodedImage readAtDensity(const std::string& path, int& density, bool quiet);
    bool makeTextures(Image& image, const DecodedImage& decoded, bool warmed);
    bool make(Image& image);
    void remakeImage(Image& image);
    void makeFrame();
    void warm(SDL_Texture* texture, SDL_BlendMode mode, bool intoFrame);
    void warmImages();
    static void freeImage(Image& image);
    TextTexture rasterise(const char* text, unsigned color, bool warmed);
    void sizeFont();
    void dropTexts();

    SDL_Renderer* renderer_ = nullptr;
    PictureLimit limit_;     // the largest picture read
    bool software_ = false;  // the renderer is SDL's software one
    std::vector<Image> images_;
    int width_ = 0;  // the game's picture, in its own pixels
    int height_ = 0;
    PictureFit fit_;          // its place in the output (the viewport)
    double madeScale_ = 1.0;  // the scale texts are made at
    int density_ = 1;         // the density images are read for (densityForScale of madeScale_)
    // The frame's pictures at density_, where the output is at another scale
    // (nullptr where it is at that one); toFrame_ while drawings go there.
    SDL_Texture* frame_ = nullptr;
    bool toFrame_ = false;
    bool drawnSinceClear_ = true;  // false while the whole target is known to be black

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
