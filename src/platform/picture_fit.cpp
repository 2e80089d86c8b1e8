/*
 * Picks one scale for both axes and rounds lengths to whole output pixels with it.
 */
#include "platform/picture_fit.h"

#include <algorithm>
#include <cmath>

namespace platform {

int PictureFit::scaled(int length) const { return static_cast<int>(std::lround(length * scale)); }

PixelRect PictureFit::scaledRect(int x, int y, int width, int height) const {
    // At scale 1.5, x 1 and width 1 span 2 to 3.
    const int left = scaled(x);
    const int top = scaled(y);
    return PixelRect{left, top, scaled(x + width) - left, scaled(y + height) - top};
}

PictureFit fitPicture(int width, int height, int outputWidth, int outputHeight) {
    PictureFit fit;
    // The tighter side decides: 800x600 in 1920x1080 takes 1.8, giving 1440x1080 at x 240.
    fit.scale = std::min(static_cast<double>(outputWidth) / width, static_cast<double>(outputHeight) / height);
    const int pictureWidth = fit.scaled(width);
    const int pictureHeight = fit.scaled(height);
    fit.picture =
        PixelRect{(outputWidth - pictureWidth) / 2, (outputHeight - pictureHeight) / 2, pictureWidth, pictureHeight};
    return fit;
}

}  // namespace platform
