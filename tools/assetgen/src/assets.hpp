// Shared declarations of the Olvend asset generator.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "canvas.hpp"

constexpr int kSpriteW = 50;
constexpr int kSpriteH = 80;
constexpr int kScreenW = 800;
constexpr int kScreenH = 600;

// Straight-alpha RGBA8 picture.
struct Image {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
};

// The densities the pack is painted at: the game's own pixels (img/), and
// two and three times as many each way (img@2x/, img@3x/). The drawing is
// the same, in the same logical coordinates: only the samples are more.
constexpr int kDensities[] = {1, 2, 3};
// A whole screen's canvas at a density: 3x3 samples for each pixel written.
inline Canvas screenCanvas(int density) { return Canvas(kScreenW, kScreenH, 3 * density); }
inline Image resolveScreen(const Canvas& c, int density) {
    return Image{kScreenW * density, kScreenH * density, c.resolve(density)};
}

enum class PlayerDir { Down, Right, Up };

// phase 0 still, +1 / -1 the two walk poses; scale > 1 paints the same boy larger (the icon).
Image makePlayer(PlayerDir dir, int phase, int scale = 1);
Image makeIcon();  // 256x256, the desktop entry's icon
// Each backdrop at a density (kDensities): kScreenW x kScreenH times it.
Image makeRoom(int density);
Image makeTitle(int density);
Image makeTitleStudy(int density);  // final screen after passing the exams
Image makeTitleLeave(int density);  // final screen after leaving home
// The how-to-play picture, its chalk heading in one language: the text, and
// the face it is written in (a file and the face's index in it).
struct Heading {
    std::string text;
    std::string fontFile;
    int fontIndex = 0;
};
Image makeHowToPlay(const Heading& heading, int density);
Image makeClearSleep(int density);
Image makeClearSpring(int density);
Image makeClearNight(int density);

// One line of text the game draws over a picture, with every colour it may take there.
struct TextUse {
    int x, y;
    std::string text;  // UTF-8, \n starts a new line 29 px lower
    std::vector<Col> colours;
};
std::vector<TextUse> textsFor(const std::string& file);

// Cell rectangles of a text: full-width characters are 28 px wide, ASCII 14 px, 28 px high.
struct Cell {
    int x0, y0, x1, y1;  // inclusive-exclusive
};
std::vector<Cell> textCells(const TextUse& t);

// Keep every pixel of a rectangle inside a luminance window, so text drawn there keeps its contrast.
// The rectangle is in the game's pixels; a picture painted at a density has it that many times larger.
void fitLuminance(Image& img, int x0, int y0, int x1, int y1, double lmin, double lmax);

// Music
bool writeMusic(const std::string& mp3Path, int which);  // 0 title theme, 1 room theme

// Coverage mask of a text in the IPA Gothic face, `px` pixels high (already at the canvas' sample scale).
struct Mask {
    int w = 0, h = 0;
    std::vector<float> cov;
};
Mask textMask(const std::string& utf8, int px, bool display = false);  // display: proportional bold face for titles
// The same in a given face (a file, and the face's index in a collection).
Mask textMaskIn(const std::string& utf8, int px, const std::string& fontFile, int fontIndex);
// Paint a mask centred on logical point (cx, cy).
void paintMask(Canvas& c, const Mask& m, float cx, float cy, const Shader& sh);
// Soften a mask (glows and drop shadows).
Mask blurMask(const Mask& m, int radius, int pad);
