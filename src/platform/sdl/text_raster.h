// The game's texts rasterised with SDL_ttf: the language's face (font_lookup.h) made
// semi-bold, each line of a text on its own, all in one ARGB8888 surface.
// Needs no renderer; the canvas makes the surfaces into textures and caches
// them.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>

namespace platform {

class TextRaster {
public:
    TextRaster() = default;
    TextRaster(const TextRaster&) = delete;
    TextRaster& operator=(const TextRaster&) = delete;
    ~TextRaster() { stop(); }

    // Starts SDL_ttf and opens `fontFile`, or the game's font when it is
    // empty. What is missing is said once on stderr; texts then rasterise
    // to nothing.
    void start(const std::string& fontFile);
    void stop();

    // Sizes the font so that a character cell is `pixels` high (or the
    // nearest below).
    void setCellHeight(int pixels);
    // Plain (each pixel ink or not) or anti-aliased.
    void setAntialiased(bool antialiased) { antialiased_ = antialiased; }
    bool antialiased() const { return antialiased_; }

    bool hasFont() const { return font_ != nullptr; }
    // The height of a character cell as sized, 0 without a font.
    int cellHeight() const { return font_ != nullptr ? cell_ : 0; }

    // `text` in `color`, its lines `lineAdvance` x `scale` pixels apart, as
    // a new surface (free it with SDL_FreeSurface); nullptr for a text with
    // nothing to draw, or without a font.
    SDL_Surface* rasterise(const char* text, unsigned color, int lineAdvance, double scale) const;

private:
    TTF_Font* font_ = nullptr;
    int cell_ = 0;   // the cell's height in pixels, as sized
    int raise_ = 0;  // how far the face's lines are raised to the game's baseline
    bool ttfStarted_ = false;
    bool antialiased_ = false;
};

}  // namespace platform
