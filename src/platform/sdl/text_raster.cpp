#include "platform/sdl/text_raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "language/translation.h"
#include "platform/problems.h"
#include "platform/sdl/font_lookup.h"
#include "platform/shared_constants.h"

namespace platform {
namespace {

// The size the font is opened at, before the canvas asks for its own.
constexpr int kOpeningPoints = 16;

SDL_Color sdlColor(unsigned color) {
    return SDL_Color{static_cast<Uint8>((color >> 16) & 0xff), static_cast<Uint8>((color >> 8) & 0xff),
                     static_cast<Uint8>(color & 0xff), 255};
}

// The code point that starts at `text`, and how many bytes it takes; a byte
// that starts no valid sequence counts as one character of its own.
Uint32 nextCodePoint(const char* text, std::size_t length, std::size_t& bytes) {
    const auto* at = reinterpret_cast<const unsigned char*>(text);
    bytes = at[0] < 0x80 ? 1 : at[0] >= 0xf0 ? 4 : at[0] >= 0xe0 ? 3 : at[0] >= 0xc0 ? 2 : 1;
    if (bytes > length) bytes = 1;
    if (bytes == 1) return at[0];
    Uint32 point = at[0] & (0x7f >> bytes);
    for (std::size_t i = 1; i < bytes; ++i) {
        if ((at[i] & 0xc0) != 0x80) {
            bytes = 1;
            return at[0];
        }
        point = (point << 6) | (at[i] & 0x3f);
    }
    return point;
}

// The game's text face is a semi-bold one (weight 600), which no Japanese
// fixed-pitch face in Debian offers: the regular face is made heavier by
// laying each glyph over itself once more, TEXT_BOLD_SHIFT pixels (1) to the
// right for every TEXT_CELL pixels (28) of character height (so at any
// rasterising size). Vertical strokes grow from 2 pixels to 3 at the game's
// size, horizontal ones stay. The copy is cut at the right edge of the
// glyph's cell, so every character keeps its cell (28 pixels full width, 14
// half width, at the game's size). The page draws it the same way.
constexpr double kBoldShiftPerPixelOfHeight = static_cast<double>(TEXT_BOLD_SHIFT) / TEXT_CELL;

// `rendered` is one line of `line` in ARGB8888, all in `color`.
void embolden(TTF_Font* font, int cell, const std::string& line, SDL_Surface* rendered, unsigned color) {
    const double shift = cell * kBoldShiftPerPixelOfHeight;
    const int whole = static_cast<int>(shift);
    const double part = shift - whole;  // the last copy, partly opaque
    if (shift <= 0.0 || rendered->w <= 0) return;
    // Where the cell of the character over each column starts.
    std::vector<int> cellStart(static_cast<std::size_t>(rendered->w), 0);
    int x = 0;
    for (std::size_t i = 0; i < line.size() && x < rendered->w;) {
        std::size_t bytes = 1;
        const Uint32 point = nextCodePoint(line.c_str() + i, line.size() - i, bytes);
        i += bytes;
        int advance = 0;
        if (TTF_GlyphMetrics32(font, point, nullptr, nullptr, nullptr, nullptr, &advance) != 0 || advance <= 0)
            continue;
        for (int column = x; column < x + advance && column < rendered->w; ++column) {
            cellStart[static_cast<std::size_t>(column)] = x;
        }
        x += advance;
    }
    for (int column = x; column < rendered->w; ++column) cellStart[static_cast<std::size_t>(column)] = x;

    // Coverage in 0..255; a copy of coverage a over coverage b leaves
    // (255 - a)(255 - b)/255 of a pixel uncovered. The partly opaque last
    // copy is weighted in 256ths.
    const int partWeight = static_cast<int>(part * 256.0 + 0.5);
    std::vector<Uint8> coverage(static_cast<std::size_t>(rendered->w));
    SDL_LockSurface(rendered);
    for (int y = 0; y < rendered->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(rendered->pixels) + y * rendered->pitch);
        for (int c = 0; c < rendered->w; ++c) coverage[static_cast<std::size_t>(c)] = static_cast<Uint8>(row[c] >> 24);
        for (int c = 0; c < rendered->w; ++c) {
            int uncovered = 255 - coverage[static_cast<std::size_t>(c)];
            for (int k = 1; k <= whole + 1 && c - k >= cellStart[static_cast<std::size_t>(c)]; ++k) {
                int copy = coverage[static_cast<std::size_t>(c - k)];
                if (k > whole) copy = (copy * partWeight) >> 8;
                uncovered = (uncovered * (255 - copy) + 127) / 255;
            }
            const auto alpha = static_cast<Uint32>(255 - uncovered);
            row[c] = alpha == 0 ? 0u : (alpha << 24) | (color & 0x00ffffffu);
        }
    }
    SDL_UnlockSurface(rendered);
}

}  // namespace

void TextRaster::start(const std::string& fontFile) {
    stop();
    if (TTF_Init() != 0) {
        reportProblem(std::string("cannot start the font renderer (") + TTF_GetError() + "); texts will not be drawn");
        return;
    }
    ttfStarted_ = true;
    FontChoice choice;
    if (fontFile.empty()) {
        choice = findGameFont();
    } else {
        choice.file = fontFile;
    }
    if (choice.file.empty()) {
        reportFileProblem(
            choice.wanted,
            "no " + std::string(lang::current().name) + " font found (" + choice.problem + "); texts will not be drawn",
            kWithoutText);
        return;
    }
    font_ = TTF_OpenFontIndex(choice.file.c_str(), kOpeningPoints, choice.index);
    if (font_ == nullptr) {
        reportFileProblem(choice.file,
                          "cannot open font \"" + choice.file + "\" (" + TTF_GetError() + "); texts will not be drawn",
                          kWithoutText);
    }
}

void TextRaster::stop() {
    if (font_ != nullptr) TTF_CloseFont(font_);
    font_ = nullptr;
    if (ttfStarted_) TTF_Quit();
    ttfStarted_ = false;
    antialiased_ = false;
}

// Finds the point size whose em is the cell: IPAGothic's line height is its
// em, so there the line height is exactly the cell (or the nearest below).
// A face whose lines are taller than its em (Noto Sans CJK's by nearly
// half) is sized by the same em, so that its characters stand as large as
// the Japanese, and its lines are raised to IPAGothic's baseline
// (TEXT_ASCENT). Sizing the one open font keeps whatever style it was given.
void TextRaster::setCellHeight(int cell) {
    if (font_ == nullptr) return;
    cell_ = cell;
    constexpr int kMeasuringPoints = 200;
    TTF_SetFontSize(font_, kMeasuringPoints);
    if (TTF_FontHeight(font_) > kMeasuringPoints * 21 / 20) {
        TTF_SetFontSize(font_, cell);  // a tall-lined face: its em is the cell
    } else {
        int points = cell;
        TTF_SetFontSize(font_, points);
        while (TTF_FontHeight(font_) > cell && points > 1) TTF_SetFontSize(font_, --points);
        while (points < cell * 2) {
            TTF_SetFontSize(font_, points + 1);
            if (TTF_FontHeight(font_) > cell) {
                TTF_SetFontSize(font_, points);
                break;
            }
            ++points;
        }
    }
    const int ascent = static_cast<int>(std::lround(static_cast<double>(TEXT_ASCENT) * cell / TEXT_CELL));
    raise_ = std::max(0, TTF_FontAscent(font_) - ascent);
}

namespace {

// Lays a rendered line (ARGB8888, all one colour) into the block with its
// top at row `top`. A line of a tall face reaches into the next line's
// rows: where two overlap, each pixel keeps the more opaque of the two, so
// that the next line's clear top does not wipe out this one's lowest ink
// (a copy would), nor does blending darken the edges on the clear block.
void layLine(SDL_Surface* line, SDL_Surface* block, int top) {
    for (int y = std::max(0, -top); y < line->h && top + y < block->h; ++y) {
        const auto* from = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(line->pixels) + y * line->pitch);
        auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(block->pixels) + (top + y) * block->pitch);
        for (int x = 0; x < line->w && x < block->w; ++x) {
            if ((from[x] >> 24) > (to[x] >> 24)) to[x] = from[x];
        }
    }
}

}  // namespace

// SDL_ttf has no line-skip setting: each line is rendered on its own and
// placed lineAdvance (scaled) lower than the one before.
SDL_Surface* TextRaster::rasterise(const char* text, unsigned color, int lineAdvance, double scale) const {
    if (font_ == nullptr) return nullptr;
    std::vector<SDL_Surface*> lines;
    int width = 0;
    const char* start = text;
    for (;;) {
        const char* end = std::strchr(start, '\n');
        const std::string line = end != nullptr ? std::string(start, end) : std::string(start);
        SDL_Surface* rendered = nullptr;
        if (!line.empty()) {
            rendered = antialiased_ ? TTF_RenderUTF8_Blended(font_, line.c_str(), sdlColor(color))
                                    : TTF_RenderUTF8_Solid(font_, line.c_str(), sdlColor(color));
        }
        if (rendered != nullptr && rendered->format->format != SDL_PIXELFORMAT_ARGB8888) {
            SDL_Surface* converted = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(rendered);
            rendered = converted;
        }
        if (rendered != nullptr) embolden(font_, cell_, line, rendered, color);
        if (rendered != nullptr && rendered->w > width) width = rendered->w;
        lines.push_back(rendered);
        if (end == nullptr) break;
        start = end + 1;
    }
    auto lineTop = [&](std::size_t line) {
        return static_cast<int>(std::lround(static_cast<double>(line) * lineAdvance * scale));
    };
    // A line's cell is the cell's height. In a proportional face letters
    // reach below it (IPAPGothic's g, j, p, y by 2 to 3 pixels at 28): there
    // the block grows so that no ink is cut off. Japanese keeps its fixed
    // cells.
    int height = lineTop(lines.size() - 1) + cell_;
    for (std::size_t i = 0; i < lines.size() && !lang::current().font->fixed; ++i) {
        if (lines[i] != nullptr) height = std::max(height, lineTop(i) + lines[i]->h - raise_);
    }
    SDL_Surface* block = nullptr;
    if (width > 0) block = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (block != nullptr) {
        SDL_FillRect(block, nullptr, 0);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i] != nullptr) layLine(lines[i], block, lineTop(i) - raise_);
        }
    }
    for (SDL_Surface* line : lines) {
        if (line != nullptr) SDL_FreeSurface(line);
    }
    return block;
}

}  // namespace platform
