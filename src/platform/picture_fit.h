// Where the game's picture goes in an output of another size (a resized
// window, full screen, a HiDPI display, a page's canvas): scaled to fit,
// its shape kept, centred between black bars.
#pragma once

namespace platform {

struct PixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

struct PictureFit {
    double scale = 1.0;   // output pixels per picture pixel
    PixelRect picture{};  // the scaled picture in the output

    // A length in the picture, in output pixels.
    int scaled(int length) const;
    // A rectangle in the picture, in output pixels. Each edge is scaled on
    // its own, so that images side by side in the game's picture stay side
    // by side, with neither a gap nor an overlap.
    PixelRect scaledRect(int x, int y, int width, int height) const;
};

// The fit of a width x height picture to an output of this many pixels.
PictureFit fitPicture(int width, int height, int outputWidth, int outputHeight);

}  // namespace platform
