// The floor the game is measured against: what any game showing this
// picture has to do each frame, and nothing more. Clear, copy the backdrop,
// copy one sprite blended, copy one line of text rasterised once at start,
// present. The images are the game's own files, from the set of the pack
// the output's size wants (img/, img@2x/, img@3x/), as the game picks it;
// on an output of another size than the picture's, the renderer scales
// each copy to the fitted picture (filtered where the scale is not the
// set's), and the text is rasterised at the output's scale.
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

    // Loads MAP.png and a player sprite from `assetDir`, in the set the
    // renderer's output size wants, and rasterises one message line in
    // `fontFile` at the game's 28-pixel size times the output's scale.
    // False, with a line on stderr, when something is missing.
    bool start(SDL_Renderer* renderer, const std::string& assetDir, const std::string& fontFile);
    void stop();
    // Draws one frame and presents it.
    void frame();

private:
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* backdrop_ = nullptr;
    SDL_Texture* sprite_ = nullptr;
    SDL_Texture* text_ = nullptr;
    SDL_Rect backdropAt_{};
    SDL_Rect spriteAt_{};
    SDL_Rect textAt_{};
    bool ttf_ = false;
};

}  // namespace bench
