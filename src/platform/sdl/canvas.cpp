#include "platform/sdl/canvas.h"
#include "platform/picture_variant.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/problems.h"
#include "platform/sdl/image_decode.h"
#include "platform/sdl/image_header.h"
#include "platform/sdl/resample.h"

namespace platform {
namespace {

// More texts than the game has; only a program that draws ever new strings
// gets here, and then the cache starts over rather than grow without end.
constexpr std::size_t kMaxCachedTexts = 1024;

}  // namespace

void Canvas::start(SDL_Renderer* renderer, int width, int height, const std::string& fontFile) {
    renderer_ = renderer;
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    width_ = width;
    height_ = height;
    int outputWidth = width;
    int outputHeight = height;
    SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
    fitTo(outputWidth, outputHeight);
    int maxTextureSide = 0;
    if (SDL_GetRendererInfo(renderer, &info) == 0 && info.max_texture_width > 0 && info.max_texture_height > 0) {
        maxTextureSide = std::min(info.max_texture_width, info.max_texture_height);
    }
    limit_ = pictureLimit(width, height, maxTextureSide);
    raster_.start(fontFile);
    sizeFont();
}

void Canvas::stop() {
    dropTexts();
    for (Image& image : images_) freeImage(image);
    images_.clear();
    raster_.stop();
    fontSize_ = 16;
    fit_ = PictureFit{};
    madeScale_ = 1.0;
    renderer_ = nullptr;
}

void Canvas::fitTo(int outputWidth, int outputHeight) {
    if (renderer_ == nullptr || width_ <= 0 || height_ <= 0 || outputWidth <= 0 || outputHeight <= 0) return;
    flush();  // kept drawings are placed for the old fit
    const PictureFit fit = fitPicture(width_, height_, outputWidth, outputHeight);
    const bool rescaled = fit.scale != fit_.scale || fit.scale != madeScale_;
    fit_ = fit;
    // Drawing is relative to the viewport and cut off at its edges, so that
    // nothing spills into the bars; a clear still clears the whole output.
    SDL_RenderSetViewport(renderer_, &fit_.picture);
    // Before anything is made there is nothing to make again.
    if (rescaled && images_.empty() && texts_.empty()) {
        madeScale_ = fit_.scale;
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
        const bool stretched =
            image.madeWidth != fit_.scaled(image.width) || image.madeHeight != fit_.scaled(image.height);
        const SDL_ScaleMode mode = stretched ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
        if (image.texture != nullptr) SDL_SetTextureScaleMode(image.texture, mode);
        if (image.mirrored != nullptr) SDL_SetTextureScaleMode(image.mirrored, mode);
    }
    const SDL_ScaleMode textMode = atScale() ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
    for (const auto& entry : texts_) {
        if (entry.second.texture != nullptr) SDL_SetTextureScaleMode(entry.second.texture, textMode);
    }
}

void Canvas::remakeAtScale() {
    if (atScale()) return;
    flush();  // kept drawings may use these textures
    madeScale_ = fit_.scale;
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
    draw(Drawing{nullptr, SDL_Rect{0, 0, fit_.picture.w, fit_.picture.h}, SDL_BLENDMODE_NONE, false});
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

int Canvas::loadImage(const char* path) {
    if (renderer_ == nullptr) return -1;
    Image image;
    image.path = pictureVariant(path);
    if (!make(image)) return -1;
    images_.push_back(image);
    return static_cast<int>(images_.size()) - 1;
}

int Canvas::loadImageLater(const char* path) {
    if (renderer_ == nullptr) return -1;
    Image image;
    image.path = pictureVariant(path);
    if (!imageSizeFromFile(image.path.c_str(), image.width, image.height)) return loadImage(path);
    image.waiting = true;
    images_.push_back(image);
    return static_cast<int>(images_.size()) - 1;
}

bool Canvas::makeWaitingImage() {
    for (Image& image : images_) {
        if (image.waiting) {
            make(image);
            return true;
        }
    }
    return false;
}

// The picture at `path` from the densest set the scale wants that the pack
// has it in (picture_variant.h), and that set's density; else from img/
// itself. A denser file counts only at exactly its density times the 1x
// picture's size, so that the game's sizes stay those of img/.
DecodedImage Canvas::readAtScale(const std::string& path, int& density, bool quiet) {
    density = densityForScale(madeScale_);
    int width = 0;
    int height = 0;
    const bool sized = density > 1 && imageSizeFromFile(path.c_str(), width, height);
    for (; sized && density > 1; --density) {
        const std::string denser = inDensity(path, density);
        int denserWidth = 0;
        int denserHeight = 0;
        if (!imageSizeFromFile(denser.c_str(), denserWidth, denserHeight) || denserWidth != width * density ||
            denserHeight != height * density) {
            continue;
        }
        DecodedImage decoded = readPicture(denser.c_str(), limit_, quiet);
        if (decoded.pixels != nullptr) return decoded;
    }
    density = 1;
    return readPicture(path.c_str(), limit_, quiet);
}

// Reads the image's file and makes its textures (warmed: see warm); false
// (after a line on stderr) when it cannot, the image then left without any.
bool Canvas::make(Image& image, bool warmed) {
    image.waiting = false;
    const char* path = image.path.c_str();
    DecodedImage decoded = readAtScale(image.path, image.density, false);
    if (decoded.pixels == nullptr) return false;
    const SDL_Surface* pixels = decoded.pixels;
    image.width = pixels->w / image.density;
    image.height = pixels->h / image.density;
    image.opaque = decoded.opaque;
    image.binaryAlpha = decoded.binaryAlpha;
    const bool sprite = image.width * image.height <= kMirroredTwinMaxPixels;
    // Sprites are mostly drawn see-through, backdrops opaque.
    image.mode = sprite && !image.opaque ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
    const bool made = makeTextures(image, decoded, warmed);
    // Freed before the next picture is uploaded: its pages serve that one.
    freeDecoded(decoded);
    if (!made) {
        reportFileProblem(path, std::string("cannot load image \"") + path + "\": " + SDL_GetError(), kWithoutPicture);
        freeImage(image);
        return false;
    }
    return true;
}

// A texture of `pixels` (the image's file, at its density) at the scale
// things are made at, and its size. Copied as it is where its density is
// the scale; resampled otherwise, unless the copy would be larger than a
// picture may be (a large picture drawn at a large scale), so that no copy
// takes more memory than the largest picture. A failure there (a texture
// too large for the renderer, say) falls back on the pixels as they are,
// stretched when drawn.
SDL_Texture* Canvas::textureAtScale(SDL_Surface* pixels, const Image& image, int& width, int& height) {
    const int wantedWidth = std::max(1, static_cast<int>(std::lround(image.width * madeScale_)));
    const int wantedHeight = std::max(1, static_cast<int>(std::lround(image.height * madeScale_)));
    width = wantedWidth;
    height = wantedHeight;
    SDL_Texture* texture = nullptr;
    const bool fits = width <= limit_.width && height <= limit_.height;
    if (fits && (width != pixels->w || height != pixels->h)) {
        SDL_Surface* resized = resampled(pixels, width, height, image.mode == SDL_BLENDMODE_BLEND);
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
bool Canvas::makeTextures(Image& image, const DecodedImage& decoded, bool warmed) {
    if (image.texture != nullptr) SDL_DestroyTexture(image.texture);
    if (image.mirrored != nullptr) SDL_DestroyTexture(image.mirrored);
    image.mirrored = nullptr;
    image.texture = textureAtScale(decoded.pixels, image, image.madeWidth, image.madeHeight);
    if (image.texture == nullptr) return false;
    if (decoded.mirrored != nullptr) {
        int width = 0;
        int height = 0;
        image.mirrored = textureAtScale(decoded.mirrored, image, width, height);
        // Drawn with the other's size: a twin of another size is no twin.
        if (image.mirrored != nullptr && (width != image.madeWidth || height != image.madeHeight)) {
            SDL_DestroyTexture(image.mirrored);
            image.mirrored = nullptr;
        }
    }
    if (warmed) {
        warm(image.texture, image.mode);
        warm(image.mirrored, image.mode);
    }
    return true;
}

// The decoded pixels are not kept beside the textures (a few megabytes a
// backdrop, for a change of scale that may never come): the file is read
// again, from the set the new scale wants. Where it is gone or changed
// meanwhile, the image keeps the textures it has, stretched.
void Canvas::remakeImage(Image& image) {
    if (image.waiting || image.texture == nullptr) return;  // made at the new scale when read
    int density = 1;
    DecodedImage decoded = readAtScale(image.path, density, true);
    if (decoded.pixels != nullptr && decoded.pixels->w == image.width * density &&
        decoded.pixels->h == image.height * density) {
        image.density = density;
        makeTextures(image, decoded);
    }
    freeDecoded(decoded);
}

void Canvas::freeImage(Image& image) {
    if (image.texture != nullptr) SDL_DestroyTexture(image.texture);
    if (image.mirrored != nullptr) SDL_DestroyTexture(image.mirrored);
    image = Image{};
}

void Canvas::drawImage(int x, int y, int image, bool transparent, bool mirrored) {
    if (renderer_ == nullptr || image < 0 || static_cast<std::size_t>(image) >= images_.size()) return;
    Image& drawn = images_[static_cast<std::size_t>(image)];
    if (drawn.waiting) {
        // Not warmed: warming draws in the corner of the frame under way,
        // and the drawing below does what warming would.
        flush();
        make(drawn, false);
    }
    if (drawn.texture == nullptr) return;  // could not be read
    // Made at this scale, an image is copied at its own size, pixel for
    // pixel; otherwise the renderer stretches it to the scaled rectangle.
    SDL_Rect where = fit_.scaledRect(x, y, drawn.width, drawn.height);
    if (drawn.madeWidth == fit_.scaled(drawn.width) && drawn.madeHeight == fit_.scaled(drawn.height)) {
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
    const bool stillBinary = drawn.binaryAlpha && atScale() && fit_.scale == std::floor(fit_.scale);
    if (drawn.opaque || (stillBinary && !drawnSinceClear_)) mode = drawn.mode;
    draw(Drawing{texture, where, mode, false});
    drawnSinceClear_ = true;
}

void Canvas::setFontSize(int size) {
    if (size <= 0 || size == fontSize_) return;
    fontSize_ = size;
    dropTexts();
    sizeFont();
}

void Canvas::setFontType(int type) {
    // Types 0 and 1 are plain (1 adds an edge, which this game never asks
    // for); every other type is anti-aliased.
    const bool antialiased = type != 0 && type != 1;
    if (antialiased == raster_.antialiased()) return;
    raster_.setAntialiased(antialiased);
    dropTexts();
}

// The size asked for is the height of a character cell in the game's
// pixels; at the texts' scale it is that many times larger.
void Canvas::sizeFont() { raster_.setCellHeight(std::max(1, static_cast<int>(std::lround(fontSize_ * madeScale_)))); }

void Canvas::dropTexts() {
    flush();  // kept drawings may use these textures
    for (auto& entry : texts_) {
        if (entry.second.texture != nullptr) SDL_DestroyTexture(entry.second.texture);
    }
    texts_.clear();
}

Canvas::TextTexture Canvas::rasterise(const char* text, unsigned color) {
    TextTexture result;
    if (renderer_ == nullptr) return result;
    SDL_Surface* block = raster_.rasterise(text, color, kLineAdvance, madeScale_);
    if (block == nullptr) return result;
    result.texture = SDL_CreateTextureFromSurface(renderer_, block);
    // Made at the picture's scale: copied pixel for pixel (see setScaleModes).
    if (result.texture != nullptr) SDL_SetTextureScaleMode(result.texture, SDL_ScaleModeNearest);
    warm(result.texture, SDL_BLENDMODE_BLEND);
    result.width = block->w;
    result.height = block->h;
    SDL_FreeSurface(block);
    return result;
}

const Canvas::TextTexture* Canvas::text(const char* text, unsigned color) {
    if (!raster_.hasFont() || text == nullptr) return nullptr;
    const auto found = texts_.find(TextLookup{text, color});
    if (found != texts_.end()) return &found->second;
    if (texts_.size() >= kMaxCachedTexts) dropTexts();
    const auto inserted = texts_.emplace(TextKey{text, color}, rasterise(text, color));
    return &inserted.first->second;
}

void Canvas::drawText(int x, int y, const char* text, unsigned color) {
    const TextTexture* drawn = this->text(text, color);
    if (drawn == nullptr || drawn->texture == nullptr) return;
    SDL_Rect where{fit_.scaled(x), fit_.scaled(y), drawn->width, drawn->height};
    if (!atScale()) {
        const double stretch = fit_.scale / madeScale_;
        where.w = static_cast<int>(std::lround(drawn->width * stretch));
        where.h = static_cast<int>(std::lround(drawn->height * stretch));
    }
    draw(Drawing{drawn->texture, where, SDL_BLENDMODE_BLEND, false});
    drawnSinceClear_ = true;
}

void Canvas::prepareText(const char* text, unsigned color) { this->text(text, color); }

}  // namespace platform
