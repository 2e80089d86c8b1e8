#include "platform/sdl/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/language/translation.h"
#include "platform/problems.h"
#include "platform/sdl/font_lookup.h"
#include "platform/sdl/image_decode.h"
#include "platform/sdl/resample.h"

namespace platform {
namespace {

// More texts than the game has; only a program that draws ever new strings
// gets here, and then the cache starts over rather than grow without end.
constexpr std::size_t kMaxCachedTexts = 1024;

SDL_Color sdlColor(unsigned color) {
    return SDL_Color{static_cast<Uint8>((color >> 16) & 0xff), static_cast<Uint8>((color >> 8) & 0xff),
                     static_cast<Uint8>(color & 0xff), 255};
}

// An image without an alpha channel is drawn with black (COLOR_KEY) as its
// transparent colour when asked to be transparent. Baking that into the
// alpha channel lets one texture serve both ways: blended, black pixels
// vanish; copied without blending, they are black anyway, so the image is
// opaque.
void keyBlack(SDL_Surface* surface) {
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            row[x] = (row[x] & 0x00ffffffu) == COLOR_KEY ? 0u : (row[x] | 0xff000000u);
        }
    }
    SDL_UnlockSurface(surface);
}

// Images up to this many pixels get a mirrored twin when loaded. Sprites are
// what a game turns round; drawing a turned image from its twin is a plain
// copy, where flipping at each drawing costs the software renderer a
// temporary surface every time. A larger image (a backdrop) drawn turned
// still works, through the flip.
constexpr int kMirroredTwinMaxPixels = 256 * 256;

// Whether every pixel's alpha is 255, and whether every one is 0 or 255.
void alphaKinds(SDL_Surface* surface, bool& opaque, bool& binary) {
    opaque = true;
    binary = true;
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h && binary; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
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
        const auto* from = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(mirror->pixels) + y * mirror->pitch);
        for (int x = 0; x < surface->w; ++x) to[surface->w - 1 - x] = from[x];
    }
    SDL_UnlockSurface(mirror);
    SDL_UnlockSurface(surface);
    return mirror;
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
void embolden(TTF_Font* font, const std::string& line, SDL_Surface* rendered, unsigned color) {
    const double shift = TTF_FontHeight(font) * kBoldShiftPerPixelOfHeight;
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
        if (TTF_GlyphMetrics32(font, point, nullptr, nullptr, nullptr, nullptr, &advance) != 0 || advance <= 0) continue;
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

void Canvas::start(SDL_Renderer* renderer, int width, int height, const std::string& fontFile) {
    renderer_ = renderer;
    SDL_RendererInfo info;
    maxImageSide_ = kMaxImageSide;
    software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    drawingCount_ = 0;
    width_ = width;
    height_ = height;
    int outputWidth = width;
    int outputHeight = height;
    SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
    fitTo(outputWidth, outputHeight);
    if (SDL_GetRendererInfo(renderer, &info) == 0 && info.max_texture_width > 0 && info.max_texture_height > 0) {
        maxImageSide_ = info.max_texture_width < info.max_texture_height ? info.max_texture_width
                                                                          : info.max_texture_height;
    }
    if (TTF_Init() != 0) {
        reportProblem(std::string("cannot start the font renderer (") + TTF_GetError() + "); texts will not be drawn");
        fontReported_ = true;
        return;
    }
    ttfStarted_ = true;
    FontChoice choice;
    if (fontFile.empty()) {
        choice = findGameFont();
    } else {
        choice.file = fontFile;
    }
    fontFile_ = choice.file;
    if (fontFile_.empty()) {
        reportFileProblem(choice.wanted,
                          "no fixed-pitch Japanese font found (" + choice.problem + "); texts will not be drawn",
                          kWithoutText);
        fontReported_ = true;
        return;
    }
    openFont();
}

void Canvas::stop() {
    drawingCount_ = 0;
    dropTexts();
    for (Image& image : images_) freeImage(image);
    images_.clear();
    if (font_ != nullptr) {
        TTF_CloseFont(font_);
        font_ = nullptr;
    }
    if (ttfStarted_) {
        TTF_Quit();
        ttfStarted_ = false;
    }
    fontFile_.clear();
    fontReported_ = false;
    fontSize_ = 16;
    antialiased_ = false;
    scale_ = 1.0;
    madeScale_ = 1.0;
    picture_ = SDL_Rect{};
    renderer_ = nullptr;
}

int Canvas::scaled(int length) const { return static_cast<int>(std::lround(length * scale_)); }

// Each edge is scaled on its own, so that images side by side in the game's
// picture stay side by side, with neither a gap nor an overlap.
SDL_Rect Canvas::scaledRect(int x, int y, int width, int height) const {
    const int left = scaled(x);
    const int top = scaled(y);
    return SDL_Rect{left, top, scaled(x + width) - left, scaled(y + height) - top};
}

void Canvas::fitTo(int outputWidth, int outputHeight) {
    if (renderer_ == nullptr || width_ <= 0 || height_ <= 0 || outputWidth <= 0 || outputHeight <= 0) return;
    flush();  // kept drawings are placed for the old fit
    const double scale = std::min(static_cast<double>(outputWidth) / width_, static_cast<double>(outputHeight) / height_);
    const bool rescaled = scale != scale_ || scale != madeScale_;
    scale_ = scale;
    const int pictureWidth = scaled(width_);
    const int pictureHeight = scaled(height_);
    picture_ = SDL_Rect{(outputWidth - pictureWidth) / 2, (outputHeight - pictureHeight) / 2, pictureWidth, pictureHeight};
    // Drawing is relative to the viewport and cut off at its edges, so that
    // nothing spills into the bars; a clear still clears the whole output.
    SDL_RenderSetViewport(renderer_, &picture_);
    // Before anything is made there is nothing to make again.
    if (rescaled && images_.empty() && texts_.empty()) {
        madeScale_ = scale_;
        sizeFont();
    }
    if (rescaled) setScaleModes();
}

// Made at the picture's scale, the textures are copied pixel for pixel, and
// the nearest pixel is the cheapest sampling (a software OpenGL, as under
// Xvfb, filters every pixel it is asked to filter). Stretched until they are
// made again, they are filtered, so that the picture stays smooth meanwhile.
void Canvas::setScaleModes() {
    for (const Image& image : images_) {
        const bool stretched = image.madeWidth != scaled(image.width) || image.madeHeight != scaled(image.height);
        const SDL_ScaleMode mode = stretched ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
        if (image.texture != nullptr) SDL_SetTextureScaleMode(image.texture, mode);
        if (image.mirrored != nullptr) SDL_SetTextureScaleMode(image.mirrored, mode);
    }
    const SDL_ScaleMode textMode = madeScale_ == scale_ ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
    for (const auto& entry : texts_) {
        if (entry.second.texture != nullptr) SDL_SetTextureScaleMode(entry.second.texture, textMode);
    }
}

void Canvas::remakeAtScale() {
    if (madeScale_ == scale_) return;
    flush();  // kept drawings may use these textures
    madeScale_ = scale_;
    for (Image& image : images_) remakeImage(image);
    sizeFont();
    for (auto& entry : texts_) {
        if (entry.second.texture != nullptr) SDL_DestroyTexture(entry.second.texture);
        entry.second = rasterise(entry.first.text.c_str(), entry.first.color);
    }
    setScaleModes();  // an image that could not be made again is stretched
}

void Canvas::clear() {
    if (renderer_ == nullptr) return;
    draw(Drawing{nullptr, SDL_Rect{0, 0, picture_.w, picture_.h}, SDL_BLENDMODE_NONE, false});
    drawnSinceClear_ = false;
}

void Canvas::run(const Drawing& drawing) {
    if (drawing.texture == nullptr) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        return;
    }
    SDL_SetTextureBlendMode(drawing.texture, drawing.mode);
    if (drawing.flipped) {
        SDL_RenderCopyEx(renderer_, drawing.texture, nullptr, &drawing.where, 0.0, nullptr, SDL_FLIP_HORIZONTAL);
    } else {
        SDL_RenderCopy(renderer_, drawing.texture, nullptr, &drawing.where);
    }
}

void Canvas::draw(const Drawing& drawing) {
    if (!deferred_) {
        run(drawing);
        return;
    }
    // A clear, or an opaque copy over the whole target, hides everything
    // kept before it (the room drawn again under a message, for one).
    const SDL_Rect& at = drawing.where;
    const bool coversAll = (drawing.texture == nullptr || drawing.mode == SDL_BLENDMODE_NONE) && at.x <= 0 &&
                           at.y <= 0 && at.x + at.w >= picture_.w && at.y + at.h >= picture_.h;
    if (coversAll) drawingCount_ = 0;
    if (drawingCount_ == drawings_.size()) flush();
    drawings_[drawingCount_++] = drawing;
}

void Canvas::flush() {
    for (std::size_t i = 0; i < drawingCount_; ++i) run(drawings_[i]);
    drawingCount_ = 0;
}

// Draws a new texture once, in the blend mode it will be drawn in, into the
// top-left pixel only, which is then put back to black. The software
// renderer sets up (and allocates) its copying of a texture onto the target
// at the first copy, and again whenever the texture's blend mode changes;
// this way that happens at load, not in the game's frames.
void Canvas::warm(SDL_Texture* texture, SDL_BlendMode mode) {
    // A GPU renderer sets nothing up per texture and blend mode; there a
    // drawing would only cost time at startup.
    if (texture == nullptr || !software_) return;
    flush();
    const SDL_Rect corner{0, 0, 1, 1};
    int width = 0;
    int height = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
    const SDL_Rect whole{0, 0, width, height};
    SDL_SetTextureBlendMode(texture, mode);
    SDL_RenderSetClipRect(renderer_, &corner);
    SDL_RenderCopy(renderer_, texture, nullptr, &whole);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderFillRect(renderer_, &corner);
    SDL_RenderFlush(renderer_);
}

PreparedImage prepareImage(const char* path, int maxSide, bool quiet) {
    PreparedImage prepared;
    SDL_Surface* loaded = decodeImage(path, maxSide, quiet);
    if (loaded == nullptr) return prepared;
    const bool hasAlpha = loaded->format->Amask != 0 || SDL_HasColorKey(loaded);
    // A colour key (a palette image's transparent entry) becomes alpha here.
    SDL_Surface* pixels = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (pixels == nullptr) {
        if (!quiet) std::fprintf(stderr, "olvend: cannot load image \"%s\": %s\n", path, SDL_GetError());
        return prepared;
    }
    if (!hasAlpha) keyBlack(pixels);
    alphaKinds(pixels, prepared.opaque, prepared.binaryAlpha);
    // Without a twin, a turned drawing falls back on the flip.
    if (pixels->w * pixels->h <= kMirroredTwinMaxPixels) prepared.mirrored = mirroredCopy(pixels);
    prepared.pixels = pixels;
    return prepared;
}

void freePrepared(PreparedImage& prepared) {
    if (prepared.pixels != nullptr) SDL_FreeSurface(prepared.pixels);
    if (prepared.mirrored != nullptr) SDL_FreeSurface(prepared.mirrored);
    prepared = PreparedImage{};
}

int Canvas::loadImage(const char* path) {
    if (renderer_ == nullptr) return -1;
    PreparedImage prepared = prepareImage(path, maxImageSide_);
    if (prepared.pixels == nullptr) return -1;
    return loadImage(path, prepared);
}

int Canvas::loadImage(const char* path, PreparedImage& prepared) {
    if (renderer_ == nullptr || prepared.pixels == nullptr) {
        freePrepared(prepared);
        return -1;
    }
    SDL_Surface* pixels = prepared.pixels;
    if (pixels->w > maxImageSide_ || pixels->h > maxImageSide_) {
        // Prepared before this renderer's limit was known: decoded again,
        // to be refused with the reason.
        freePrepared(prepared);
        return loadImage(path);
    }
    Image image;
    image.path = path;
    image.width = pixels->w;
    image.height = pixels->h;
    image.opaque = prepared.opaque;
    image.binaryAlpha = prepared.binaryAlpha;
    const bool sprite = pixels->w * pixels->h <= kMirroredTwinMaxPixels;
    // Sprites are mostly drawn see-through, backdrops opaque.
    image.mode = sprite && !image.opaque ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
    const bool made = makeTextures(image, prepared);
    // Freed before the next picture is uploaded: its pages serve that one.
    freePrepared(prepared);
    if (!made) {
        std::fprintf(stderr, "olvend: cannot load image \"%s\": %s\n", path, SDL_GetError());
        freeImage(image);
        return -1;
    }
    images_.push_back(image);
    return static_cast<int>(images_.size()) - 1;
}

// A texture of `pixels` at the scale things are made at, and its size. A
// failure there (a texture too large for the renderer, say) falls back on
// the image as it is, stretched when drawn.
SDL_Texture* Canvas::textureAtScale(SDL_Surface* pixels, int& width, int& height) {
    const int wantedWidth = std::max(1, static_cast<int>(std::lround(pixels->w * madeScale_)));
    const int wantedHeight = std::max(1, static_cast<int>(std::lround(pixels->h * madeScale_)));
    width = wantedWidth;
    height = wantedHeight;
    SDL_Texture* texture = nullptr;
    if (width != pixels->w || height != pixels->h) {
        SDL_Surface* resized = resampled(pixels, width, height);
        if (resized != nullptr) {
            texture = SDL_CreateTextureFromSurface(renderer_, resized);
            SDL_FreeSurface(resized);
        }
    }
    if (texture == nullptr) {
        width = pixels->w;
        height = pixels->h;
        texture = SDL_CreateTextureFromSurface(renderer_, pixels);
    }
    // Stretched only after a failure above (see setScaleModes).
    const bool stretched = width != wantedWidth || height != wantedHeight;
    if (texture != nullptr) SDL_SetTextureScaleMode(texture, stretched ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return texture;
}

// (Re)makes an image's textures at the scale things are made at, from its
// decoded pixels. False when even the image as it is makes no texture.
bool Canvas::makeTextures(Image& image, const PreparedImage& prepared) {
    if (image.texture != nullptr) SDL_DestroyTexture(image.texture);
    if (image.mirrored != nullptr) SDL_DestroyTexture(image.mirrored);
    image.mirrored = nullptr;
    image.texture = textureAtScale(prepared.pixels, image.madeWidth, image.madeHeight);
    if (image.texture == nullptr) return false;
    if (prepared.mirrored != nullptr) {
        int width = 0;
        int height = 0;
        image.mirrored = textureAtScale(prepared.mirrored, width, height);
        // Drawn with the other's size: a twin of another size is no twin.
        if (image.mirrored != nullptr && (width != image.madeWidth || height != image.madeHeight)) {
            SDL_DestroyTexture(image.mirrored);
            image.mirrored = nullptr;
        }
    }
    warm(image.texture, image.mode);
    warm(image.mirrored, image.mode);
    return true;
}

// The decoded pixels are not kept beside the textures (a few megabytes a
// backdrop, for a change of scale that may never come): the file is decoded
// again. Where it is gone or changed meanwhile, the image keeps the
// textures it has, stretched.
void Canvas::remakeImage(Image& image) {
    PreparedImage prepared = prepareImage(image.path.c_str(), maxImageSide_, true);
    if (prepared.pixels != nullptr && prepared.pixels->w == image.width && prepared.pixels->h == image.height) {
        makeTextures(image, prepared);
    }
    freePrepared(prepared);
}

void Canvas::freeImage(Image& image) {
    if (image.texture != nullptr) SDL_DestroyTexture(image.texture);
    if (image.mirrored != nullptr) SDL_DestroyTexture(image.mirrored);
    image = Image{};
}

void Canvas::drawImage(int x, int y, int image, bool transparent, bool mirrored) {
    if (renderer_ == nullptr || image < 0 || static_cast<std::size_t>(image) >= images_.size()) return;
    const Image& drawn = images_[static_cast<std::size_t>(image)];
    // Made at this scale, an image is copied at its own size, pixel for
    // pixel; otherwise the renderer stretches it to the scaled rectangle.
    SDL_Rect where = scaledRect(x, y, drawn.width, drawn.height);
    if (drawn.madeWidth == scaled(drawn.width) && drawn.madeHeight == scaled(drawn.height)) {
        where.w = drawn.madeWidth;
        where.h = drawn.madeHeight;
    }
    // Plain copies wherever possible: the software renderer makes a
    // temporary surface for every flipped (or "Ex") copy.
    if (mirrored && drawn.mirrored == nullptr) {
        draw(Drawing{drawn.texture, where, transparent ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE, true});
        drawnSinceClear_ = true;
        return;
    }
    SDL_Texture* texture = mirrored ? drawn.mirrored : drawn.texture;
    SDL_BlendMode mode = transparent ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
    // Blended or copied, an opaque image looks the same, and so does one
    // whose pixels are either opaque or clear when nothing is under it yet
    // but the cleared black. Then it is drawn the way it was set up for,
    // which costs no new set-up (and copying is the cheaper anyway).
    // Filtered (at a fractional scale, or stretched meanwhile), an image's
    // edges are no longer all opaque or clear.
    const bool stillBinary = drawn.binaryAlpha && madeScale_ == scale_ && scale_ == std::floor(scale_);
    if (drawn.opaque || (stillBinary && !drawnSinceClear_)) mode = drawn.mode;
    draw(Drawing{texture, where, mode, false});
    drawnSinceClear_ = true;
}

void Canvas::setFontSize(int size) {
    if (size <= 0 || size == fontSize_) return;
    fontSize_ = size;
    openFont();
}

void Canvas::setFontType(int type) {
    // Types 0 and 1 are plain (1 adds an edge, which this game never asks
    // for); every other type is anti-aliased.
    const bool antialiased = type != 0 && type != 1;
    if (antialiased == antialiased_) return;
    antialiased_ = antialiased;
    dropTexts();
}

int Canvas::fontHeight() const { return font_ != nullptr ? TTF_FontHeight(font_) : 0; }

void Canvas::openFont() {
    dropTexts();
    if (!ttfStarted_ || fontFile_.empty()) return;
    if (font_ == nullptr) {
        font_ = TTF_OpenFont(fontFile_.c_str(), fontSize_);
        if (font_ == nullptr) {
            if (!fontReported_) {
                reportFileProblem(fontFile_,
                                  "cannot open font \"" + fontFile_ + "\" (" + TTF_GetError() +
                                      "); texts will not be drawn",
                                  kWithoutText);
                fontReported_ = true;
            }
            fontFile_.clear();
            return;
        }
    }
    sizeFont();
}

// The size asked for is the height of a character cell in the game's
// pixels; at the texts' scale it is that many times larger. Finds the point
// size whose line height is exactly that (or the nearest below). Sizing the
// one open font keeps whatever style it was given.
void Canvas::sizeFont() {
    if (font_ == nullptr) return;
    const int cell = std::max(1, static_cast<int>(std::lround(fontSize_ * madeScale_)));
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

void Canvas::dropTexts() {
    flush();  // kept drawings may use these textures
    for (auto& entry : texts_) {
        if (entry.second.texture != nullptr) SDL_DestroyTexture(entry.second.texture);
    }
    texts_.clear();
}

Canvas::TextTexture Canvas::rasterise(const char* text, unsigned color) {
    TextTexture result;
    if (font_ == nullptr || renderer_ == nullptr) return result;
    // SDL_ttf has no line-skip setting: each line is rendered on its own and
    // placed kLineAdvance (scaled) lower than the first, line by line.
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
        if (rendered != nullptr) embolden(font_, line, rendered, color);
        if (rendered != nullptr && rendered->w > width) width = rendered->w;
        lines.push_back(rendered);
        if (end == nullptr) break;
        start = end + 1;
    }
    auto lineTop = [&](std::size_t line) {
        return static_cast<int>(std::lround(static_cast<double>(line) * kLineAdvance * madeScale_));
    };
    // A line's cell is the face's height. English letters reach below it
    // (IPAPGothic's g, j, p, y by 2 to 3 pixels at 28): there the block
    // grows so that no ink is cut off. Japanese keeps its fixed cells.
    int height = lineTop(lines.size() - 1) + TTF_FontHeight(font_);
    for (std::size_t i = 0; i < lines.size() && language() == Language::English; ++i) {
        if (lines[i] != nullptr) height = std::max(height, lineTop(i) + lines[i]->h);
    }
    if (width > 0) {
        SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (block != nullptr) {
            SDL_FillRect(block, nullptr, 0);
            for (std::size_t i = 0; i < lines.size(); ++i) {
                if (lines[i] == nullptr) continue;
                SDL_SetSurfaceBlendMode(lines[i], SDL_BLENDMODE_NONE);
                SDL_Rect at{0, lineTop(i), lines[i]->w, lines[i]->h};
                SDL_BlitSurface(lines[i], nullptr, block, &at);
            }
            result.texture = SDL_CreateTextureFromSurface(renderer_, block);
            // Made at the picture's scale: copied pixel for pixel (see setScaleModes).
            if (result.texture != nullptr) SDL_SetTextureScaleMode(result.texture, SDL_ScaleModeNearest);
            warm(result.texture, SDL_BLENDMODE_BLEND);
            result.width = width;
            result.height = height;
            SDL_FreeSurface(block);
        }
    }
    for (SDL_Surface* line : lines) {
        if (line != nullptr) SDL_FreeSurface(line);
    }
    return result;
}

const Canvas::TextTexture* Canvas::text(const char* text, unsigned color) {
    if (font_ == nullptr || text == nullptr) return nullptr;
    const auto found = texts_.find(TextLookup{text, color});
    if (found != texts_.end()) return &found->second;
    if (texts_.size() >= kMaxCachedTexts) dropTexts();
    const auto inserted = texts_.emplace(TextKey{text, color}, rasterise(text, color));
    return &inserted.first->second;
}

void Canvas::drawText(int x, int y, const char* text, unsigned color) {
    const TextTexture* drawn = this->text(text, color);
    if (drawn == nullptr || drawn->texture == nullptr) return;
    SDL_Rect where{scaled(x), scaled(y), drawn->width, drawn->height};
    if (madeScale_ != scale_) {
        const double stretch = scale_ / madeScale_;
        where.w = static_cast<int>(std::lround(drawn->width * stretch));
        where.h = static_cast<int>(std::lround(drawn->height * stretch));
    }
    draw(Drawing{drawn->texture, where, SDL_BLENDMODE_BLEND, false});
    drawnSinceClear_ = true;
}

void Canvas::prepareText(const char* text, unsigned color) { this->text(text, color); }

}  // namespace platform
