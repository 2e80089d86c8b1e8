#include "platform/sdl/canvas.h"
#include "platform/picture_variant.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/problems.h"
#include "platform/sdl/image_decode.h"

namespace platform {
namespace {

// More texts than the game has; only a program that draws ever new strings
// gets here, and then the cache starts over rather than grow without end.
constexpr std::size_t kMaxCachedTexts = 1024;

// Copied at its own size or a whole multiple of it, a texture's pixels stay
// sharp (each repeated); at any other size they are filtered.
SDL_ScaleMode samplingFor(SDL_Texture* texture, const SDL_Rect& where) {
    int width = 0;
    int height = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
    const bool whole =
        width > 0 && height > 0 && where.w % width == 0 && where.h % height == 0 && where.w / width == where.h / height;
    return whole ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
}

}  // namespace

void Canvas::start(SDL_Renderer* renderer, int width, int height, const std::string& fontFile) {
    renderer_ = renderer;
    width_ = width;
    height_ = height;
    int maxTextureSide = 0;
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    if (SDL_GetRendererInfo(renderer, &info) == 0 && info.max_texture_width > 0 && info.max_texture_height > 0) {
        maxTextureSide = std::min(info.max_texture_width, info.max_texture_height);
    }
    limit_ = pictureLimit(width, height, maxTextureSide);
    int outputWidth = width;
    int outputHeight = height;
    SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
    fitTo(outputWidth, outputHeight);
    raster_.start(fontFile);
    sizeFont();
}

void Canvas::stop() {
    dropTexts();
    for (Image& image : images_) freeImage(image);
    images_.clear();
    if (renderer_ != nullptr) SDL_SetRenderTarget(renderer_, nullptr);
    toFrame_ = false;
    if (frame_ != nullptr) SDL_DestroyTexture(frame_);
    frame_ = nullptr;
    raster_.stop();
    fontSize_ = 16;
    fit_ = PictureFit{};
    madeScale_ = 1.0;
    density_ = 1;
    renderer_ = nullptr;
}

void Canvas::fitTo(int outputWidth, int outputHeight) {
    if (renderer_ == nullptr || width_ <= 0 || height_ <= 0 || outputWidth <= 0 || outputHeight <= 0) return;
    finish();  // the frame so far is placed for the old fit, and the frame may go
    const PictureFit fit = fitPicture(width_, height_, outputWidth, outputHeight);
    const bool rescaled = fit.scale != fit_.scale || fit.scale != madeScale_;
    fit_ = fit;
    // Drawing is relative to the viewport and cut off at its edges, so that
    // nothing spills into the bars; a clear still clears the whole output.
    const SDL_Rect viewport = sdlRect(fit_.picture);
    SDL_RenderSetViewport(renderer_, &viewport);
    // Before anything is made there is nothing to make again.
    if (rescaled && images_.empty() && texts_.empty()) {
        madeScale_ = fit_.scale;
        density_ = densityForScale(madeScale_);
        sizeFont();
    }
    makeFrame();
}

// On SDL's software renderer, the frame of density_'s size where the
// picture in the output has another size; none where it has that one, or on
// any other renderer (the pictures then go straight onto the output, each
// copy scaled by the renderer). In the output's own format where the
// renderer has it, so that it is scaled onto the output directly.
//
// Why each copy elsewhere: drawn into a frame and scaled once, a full
// screen at 1920x1080 took a software OpenGL (Mesa's, as under Xvfb) 1.71
// times the bare loop's CPU a second (make bench, "CPU per second of play,
// full screen 1920x1080"): two more passes over the screen's pixels.
void Canvas::makeFrame() {
    const int width = width_ * density_;
    const int height = height_ * density_;
    const bool needed = software_ && (fit_.picture.w != width || fit_.picture.h != height);
    int frameWidth = 0;
    int frameHeight = 0;
    if (frame_ != nullptr) SDL_QueryTexture(frame_, nullptr, nullptr, &frameWidth, &frameHeight);
    if (frame_ != nullptr && (!needed || frameWidth != width || frameHeight != height)) {
        SDL_DestroyTexture(frame_);
        frame_ = nullptr;
    }
    if (!needed || frame_ != nullptr) return;
    SDL_RendererInfo info;
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
            if (info.texture_formats[i] == SDL_PIXELFORMAT_RGB888) format = SDL_PIXELFORMAT_RGB888;
        }
    }
    frame_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, width, height);
    if (frame_ == nullptr) {
        // Drawn straight onto the output instead, each copy scaled.
        reportProblem(std::string("cannot make the frame at ") + std::to_string(density_) + "x: " + SDL_GetError());
        return;
    }
    SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(frame_, SDL_ScaleModeLinear);
    warm(frame_, SDL_BLENDMODE_NONE, false);
    warmImages();  // copied into the new frame from now on
}

// Draws a texture once, in the blend mode it will be drawn in, into the
// top-left pixel of where it will be drawn (the frame, or the output), which
// is then put back to black. SDL's software renderer sets up (and
// allocates) its copying of a texture onto a target at the first copy
// there, and again whenever the texture's blend mode changes; this way that
// happens when the texture is made, not in a frame of the game, where
// tests/perf (FrameWork) counts every allocation.
void Canvas::warm(SDL_Texture* texture, SDL_BlendMode mode, bool intoFrame) {
    // A GPU renderer sets nothing up per texture and blend mode.
    if (texture == nullptr || !software_ || toFrame_) return;
    flush();
    SDL_SetRenderTarget(renderer_, intoFrame ? frame_ : nullptr);
    const SDL_Rect corner{0, 0, 1, 1};
    int width = 0;
    int height = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
    const SDL_Rect where{0, 0, texture == frame_ ? fit_.picture.w : width, texture == frame_ ? fit_.picture.h : height};
    SDL_SetTextureBlendMode(texture, mode);
    SDL_RenderSetClipRect(renderer_, &corner);
    SDL_RenderCopy(renderer_, texture, nullptr, &where);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderFillRect(renderer_, &corner);
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderFlush(renderer_);
}

void Canvas::warmImages() {
    for (const Image& image : images_) {
        warm(image.texture, image.mode, true);
        warm(image.mirrored, image.mode, true);
    }
}

void Canvas::remakeAtScale() {
    if (atScale()) return;
    finish();
    madeScale_ = fit_.scale;
    density_ = densityForScale(madeScale_);
    makeFrame();
    sizeFont();
}

void Canvas::clear() {
    if (renderer_ == nullptr) return;
    finish();
    toFrame_ = frame_ != nullptr;
    draw(Drawing{nullptr, SDL_Rect{0, 0, fit_.picture.w, fit_.picture.h}, SDL_BLENDMODE_NONE, false, false});
    drawnSinceClear_ = false;
}

void Canvas::finish() {
    if (toFrame_) {
        toFrame_ = false;
        draw(Drawing{frame_, SDL_Rect{0, 0, fit_.picture.w, fit_.picture.h}, SDL_BLENDMODE_NONE, false, false});
        drawnSinceClear_ = true;
    }
    flush();
}

void Canvas::run(const Drawing& drawing) {
    // The output's viewport comes back with it.
    SDL_Texture* target = drawing.intoFrame ? frame_ : nullptr;
    if (SDL_GetRenderTarget(renderer_) != target) SDL_SetRenderTarget(renderer_, target);
    if (drawing.texture == nullptr) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        if (frame_ == nullptr) return;
        SDL_SetRenderTarget(renderer_, frame_);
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

int Canvas::loadImage(const char* path) {
    if (renderer_ == nullptr) return -1;
    Image image;
    image.path = pictureVariant(path);
    if (!make(image)) return -1;
    images_.push_back(image);
    return static_cast<int>(images_.size()) - 1;
}

// The picture at `path` from the densest set up to density_ that the pack
// has it in at its density (picture_variant.h), and that set's density;
// else from img/ itself.
DecodedImage Canvas::readAtDensity(const std::string& path, int& density, bool quiet) {
    for (density = density_; density > 1; --density) {
        const std::string denser = inDensity(path, density);
        if (!atItsDensity(path, denser, density)) continue;
        DecodedImage decoded = readPicture(denser.c_str(), limit_, software_, quiet);
        if (decoded.pixels != nullptr) return decoded;
    }
    density = 1;
    return readPicture(path.c_str(), limit_, software_, quiet);
}

// Reads the image's file and makes its textures; false (after a line on
// stderr) when it cannot, the image then left without any.
bool Canvas::make(Image& image) {
    const char* path = image.path.c_str();
    DecodedImage decoded = readAtDensity(image.path, image.density, false);
    if (decoded.pixels == nullptr) return false;
    image.width = decoded.pixels->w / image.density;
    image.height = decoded.pixels->h / image.density;
    image.opaque = decoded.opaque;
    image.binaryAlpha = decoded.binaryAlpha;
    // Sprites are mostly drawn see-through, backdrops opaque.
    const bool sprite = image.width * image.height <= kMirroredTwinMaxPixels;
    image.mode = sprite && !image.opaque ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
    image.madeFor = density_;
    const bool made = makeTextures(image, decoded, true);
    // Freed before the next picture is uploaded: its pages serve that one.
    freeDecoded(decoded);
    if (!made) {
        reportFileProblem(path, std::string("cannot load image \"") + path + "\": " + SDL_GetError(), kWithoutPicture);
        freeImage(image);
        return false;
    }
    return true;
}

// (Re)makes an image's textures from its decoded pixels, as they are, and
// warms them where `warmed` (see warm). False when they make no texture.
bool Canvas::makeTextures(Image& image, const DecodedImage& decoded, bool warmed) {
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, decoded.pixels);
    if (texture == nullptr) return false;
    if (image.texture != nullptr) SDL_DestroyTexture(image.texture);
    if (image.mirrored != nullptr) SDL_DestroyTexture(image.mirrored);
    image.texture = texture;
    image.mirrored = decoded.mirrored != nullptr ? SDL_CreateTextureFromSurface(renderer_, decoded.mirrored) : nullptr;
    image.sampling = SDL_ScaleModeNearest;
    SDL_SetTextureScaleMode(image.texture, image.sampling);
    if (image.mirrored != nullptr) SDL_SetTextureScaleMode(image.mirrored, image.sampling);
    if (warmed) {
        warm(image.texture, image.mode, true);
        warm(image.mirrored, image.mode, true);
    }
    return true;
}

// The decoded pixels are not kept beside the textures (a few megabytes a
// backdrop, for a change of scale that may never come): the file is read
// again, from the set the new density wants, as the image is drawn, in the
// middle of a frame. So it is not warmed there: warming draws into the
// output's corner, where the frame may have drawn already. Where the file
// is gone or changed meanwhile, the image keeps the textures it has,
// stretched, and is not read again until the next change of density.
void Canvas::remakeImage(Image& image) {
    image.madeFor = density_;
    if (image.texture == nullptr || image.density == density_) return;
    flush();  // kept drawings may use its textures
    int density = 1;
    DecodedImage decoded = readAtDensity(image.path, density, true);
    if (density != image.density && decoded.pixels != nullptr && decoded.pixels->w == image.width * density &&
        decoded.pixels->h == image.height * density && makeTextures(image, decoded, false)) {
        image.density = density;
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
    if (drawn.madeFor != density_) remakeImage(drawn);
    if (drawn.texture == nullptr) return;  // could not be read
    // Into the frame at its density, or onto the output at its scale.
    const SDL_Rect where = toFrame_
                               ? SDL_Rect{x * density_, y * density_, drawn.width * density_, drawn.height * density_}
                               : sdlRect(fit_.scaledRect(x, y, drawn.width, drawn.height));
    const SDL_ScaleMode sampling = samplingFor(drawn.texture, where);
    if (sampling != drawn.sampling) {
        flush();  // kept drawings are copied as they were sampled
        drawn.sampling = sampling;
        SDL_SetTextureScaleMode(drawn.texture, sampling);
        if (drawn.mirrored != nullptr) SDL_SetTextureScaleMode(drawn.mirrored, sampling);
    }
    // Blended or copied, an opaque image looks the same, and so does one
    // whose pixels are either opaque or clear when nothing is under it yet
    // but the cleared black, copied unfiltered. Then it is drawn the way it
    // was warmed for: a new blend mode would cost the software renderer a
    // new set-up, and an allocation in the frame (a title without alpha
    // drawn see-through, ending3_leave in tests/perf's FrameWork).
    SDL_BlendMode mode = transparent ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
    const bool stillBinary = drawn.binaryAlpha && sampling == SDL_ScaleModeNearest && !drawnSinceClear_;
    if (drawn.opaque || stillBinary) mode = drawn.mode;
    drawnSinceClear_ = true;
    // The software renderer makes a temporary surface for every flipped
    // copy; a sprite's mirrored twin there is a plain one.
    if (mirrored && drawn.mirrored != nullptr) {
        draw(Drawing{drawn.mirrored, where, mode, false, toFrame_});
    } else {
        draw(Drawing{drawn.texture, where, mode, mirrored, toFrame_});
    }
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

// Warmed where `warmed` (see warm); not where it is made again in the middle
// of a frame (see remakeImage).
Canvas::TextTexture Canvas::rasterise(const char* text, unsigned color, bool warmed) {
    TextTexture result;
    if (renderer_ == nullptr) return result;
    SDL_Surface* block = raster_.rasterise(text, color, kLineAdvance, madeScale_);
    if (block == nullptr) return result;
    result.texture = SDL_CreateTextureFromSurface(renderer_, block);
    // Made at the picture's scale: copied pixel for pixel (see drawText).
    result.scale = madeScale_;
    result.sampling = SDL_ScaleModeNearest;
    if (result.texture != nullptr) SDL_SetTextureScaleMode(result.texture, result.sampling);
    if (warmed) warm(result.texture, SDL_BLENDMODE_BLEND, false);
    result.width = block->w;
    result.height = block->h;
    SDL_FreeSurface(block);
    return result;
}

// A text made at another scale than the canvas's is rasterised again (made
// there before a change of scale); until the canvas takes up the new scale,
// it is drawn stretched from what it has.
Canvas::TextTexture* Canvas::text(const char* text, unsigned color) {
    if (!raster_.hasFont() || text == nullptr) return nullptr;
    const auto found = texts_.find(TextLookup{text, color});
    if (found != texts_.end() && found->second.scale != madeScale_) {
        flush();  // kept drawings may use its texture
        if (found->second.texture != nullptr) SDL_DestroyTexture(found->second.texture);
        found->second = rasterise(text, color, false);
    }
    if (found != texts_.end()) return &found->second;
    if (texts_.size() >= kMaxCachedTexts) dropTexts();
    const auto inserted = texts_.emplace(TextKey{text, color}, rasterise(text, color, true));
    return &inserted.first->second;
}

void Canvas::drawText(int x, int y, const char* text, unsigned color) {
    TextTexture* drawn = this->text(text, color);
    if (drawn == nullptr || drawn->texture == nullptr) return;
    finish();  // texts go onto the output, at its own pixels
    SDL_Rect where{fit_.scaled(x), fit_.scaled(y), drawn->width, drawn->height};
    // Made at the picture's scale, a text is copied pixel for pixel, and the
    // nearest pixel is the cheapest sampling (a software OpenGL, as under
    // Xvfb, filters every pixel it is asked to filter). Stretched until it
    // is made again, it is filtered, so that it stays smooth meanwhile.
    const bool stretched = drawn->scale != fit_.scale;
    if (stretched) {
        const double stretch = fit_.scale / drawn->scale;
        where.w = static_cast<int>(std::lround(drawn->width * stretch));
        where.h = static_cast<int>(std::lround(drawn->height * stretch));
    }
    const SDL_ScaleMode sampling = stretched ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
    if (sampling != drawn->sampling) {
        flush();  // kept drawings are copied as they were sampled
        drawn->sampling = sampling;
        SDL_SetTextureScaleMode(drawn->texture, sampling);
    }
    draw(Drawing{drawn->texture, where, SDL_BLENDMODE_BLEND, false, false});
    drawnSinceClear_ = true;
}

void Canvas::prepareText(const char* text, unsigned color) { this->text(text, color); }

}  // namespace platform
