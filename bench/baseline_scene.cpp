/*
 * Picks an image set and fits an 800 by 600 picture to the renderer's output once, in start(), so
 * that frame() has nothing left to work out and just copies three textures to stored rectangles.
 * The renderer is borrowed and must outlive the textures, so stop() has to run before it is
 * destroyed. A start() that fails midway leaves what it has made in the members, and stop(), which
 * the destructor also calls, releases it. frame() needs a start() that returned true.
 */
#include "baseline_scene.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace bench {

namespace {

// In the renderer's own 32-bit layout, so that a copy needs no reordering of
// the colour channels.
SDL_Texture* loadTexture(SDL_Renderer* renderer, const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) return nullptr;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (converted == nullptr) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, converted);
    SDL_FreeSurface(converted);
    return texture;
}

// Whole scales copy pixel for pixel or repeat them; any other is filtered.
void sample(SDL_Texture* texture, const SDL_Rect& at) {
    int w = 0;
    int h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    // A sprite 200 wide drawn 180 wide leaves a remainder and is filtered; a backdrop 800 wide
    // drawn 1600 wide is repeated exactly.
    const bool whole = at.w % w == 0 && at.h % h == 0;
    SDL_SetTextureScaleMode(texture, whole ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
}

}  // namespace

bool BaselineScene::start(SDL_Renderer* renderer, const std::string& assetDir, const std::string& fontFile) {
    renderer_ = renderer;
    int outputW = 800;
    int outputH = 600;
    SDL_GetRendererOutputSize(renderer, &outputW, &outputH);
    // The smaller ratio keeps the whole picture visible: 1920x1080 gives min(2.4, 1.8) = 1.8, a
    // picture 1440 wide with a margin of 240 on either side.
    const double scale = std::min(outputW / 800.0, outputH / 600.0);
    // The scale rounded up and capped at 3: 1.8 takes set 2. The small tolerance keeps a scale of
    // exactly 2 from moving on to set 3.
    int density = 1;
    while (density < 3 && scale > density + 1e-6) ++density;
    const std::string folder = assetDir + (density == 1 ? "/img/" : "/img@" + std::to_string(density) + "x/");
    backdrop_ = loadTexture(renderer, folder + "MAP.png");
    sprite_ = loadTexture(renderer, folder + "shuzinkou5.png");
    if (backdrop_ == nullptr || sprite_ == nullptr) {
        std::fprintf(stderr, "baseline: cannot load the images in %s: %s\n", folder.c_str(), IMG_GetError());
        return false;
    }
    auto scaled = [&](int length) { return static_cast<int>(std::lround(length * scale)); };
    const int left = (outputW - scaled(800)) / 2;
    const int top = (outputH - scaled(600)) / 2;
    backdropAt_ = {left, top, scaled(800), scaled(600)};
    // The backdrop covers everything: copied, not blended.
    SDL_SetTextureBlendMode(backdrop_, SDL_BLENDMODE_NONE);
    SDL_SetTextureBlendMode(sprite_, SDL_BLENDMODE_BLEND);
    int w = 0;
    int h = 0;
    SDL_QueryTexture(sprite_, nullptr, nullptr, &w, &h);
    // Dividing by the density brings the sprite's size back to picture units before scaling: 200
    // pixels in set 2 are 100 units, drawn 180 wide at scale 1.8.
    spriteAt_ = {left + scaled(375), top + scaled(320), scaled(w / density), scaled(h / density)};
    sample(backdrop_, backdropAt_);
    sample(sprite_, spriteAt_);

    if (TTF_Init() != 0) return false;
    ttf_ = true;
    TTF_Font* font = TTF_OpenFont(fontFile.c_str(), scaled(28));
    if (font == nullptr) {
        std::fprintf(stderr, "baseline: cannot open font %s: %s\n", fontFile.c_str(), TTF_GetError());
        return false;
    }
    SDL_Surface* line = TTF_RenderUTF8_Blended(font, "今日はもう寝ようか。", SDL_Color{255, 255, 255, 255});
    TTF_CloseFont(font);
    if (line == nullptr) return false;
    text_ = SDL_CreateTextureFromSurface(renderer, line);
    textAt_ = {left + scaled(100), top + scaled(480), line->w, line->h};
    SDL_FreeSurface(line);
    SDL_SetTextureBlendMode(text_, SDL_BLENDMODE_BLEND);
    return text_ != nullptr;
}

// Handles are nulled and the flag cleared, so a second call, such as the destructor's after an
// explicit stop(), does nothing.
void BaselineScene::stop() {
    if (text_ != nullptr) SDL_DestroyTexture(text_);
    if (sprite_ != nullptr) SDL_DestroyTexture(sprite_);
    if (backdrop_ != nullptr) SDL_DestroyTexture(backdrop_);
    text_ = sprite_ = backdrop_ = nullptr;
    if (ttf_) TTF_Quit();
    ttf_ = false;
}

void BaselineScene::frame() {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, backdrop_, nullptr, &backdropAt_);
    SDL_RenderCopy(renderer_, sprite_, nullptr, &spriteAt_);
    SDL_RenderCopy(renderer_, text_, nullptr, &textAt_);
    SDL_RenderPresent(renderer_);
}

}  // namespace bench
