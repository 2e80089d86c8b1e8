// The largest picture file a face reads: no picture is drawn larger than
// the game's screen at the densest set, so a file claiming more than
// PICTURE_LIMIT_TIMES that on a side (a slip in an editor, or a few hundred
// kilobytes of PNG claiming gigabytes) is refused from its header, before
// any memory goes to decoding it.
#pragma once

#include <string>

namespace platform {

// The largest picture read, in its file's pixels.
struct PictureLimit {
    int width = 0;
    int height = 0;

    bool holds(int pictureWidth, int pictureHeight) const { return pictureWidth <= width && pictureHeight <= height; }
};

// The limit for a game of this screen; never more than `maxTextureSide`,
// a renderer's own limit (0 where it states none).
PictureLimit pictureLimit(int screenWidth, int screenHeight, int maxTextureSide = 0);

// "it is WxH pixels, more than the LxL a picture of the game can have".
std::string tooLarge(int width, int height, PictureLimit limit);

}  // namespace platform
