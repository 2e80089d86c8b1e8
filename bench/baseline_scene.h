// The floor the game is measured against: what any game showing this
// picture has to do each frame, and nothing more. Clear, copy the 800x600
// backdrop, copy one sprite blended, copy one line of text rasterised once
// at start, present. The images are the game's own files.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>

namespace bench {

class BaselineScene {
public:
    BaselineScene() = default;
    BaselineScene(const BaselineScene&) = delete;
    BaselineScene& operator=(const BaselineScene&) = delete;
    ~BaselineScene() { stop(); }

    // Loads img/MAP.png and a player sprite from `assetDir` and rasterises
    // one message line in `fontFile` at the game's 28-pixel size. False, with
    // a line on stderr, when something is missing.
    bool start(SDL_Renderer* renderer, const std::string& assetDir, const std::string& fontFile);
    void stop();
    // Draws one frame and presents it.
    void frame();

private:
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* backdrop_ = nullptr;
    SDL_Texture* sprite_ = nullptr;
    SDL_Texture* text_ = nullptr;
    SDL_Rect spriteAt_{};
    SDL_Rect textAt_{};
    bool ttf_ = false;
};

}  // namespace bench
