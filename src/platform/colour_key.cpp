/*
 * Rewrites the pixels in place in one pass, matching on colour alone, so the alpha they came with
 * is ignored and overwritten.
 */
#include "platform/colour_key.h"

#include "platform/shared_constants.h"

namespace platform {

bool keyOut(unsigned char* pixels, std::size_t count, ByteOrder order) {
    const int red = order == ByteOrder::Rgba ? 0 : 2;
    // Bgra gives red 2, so blue 0; green is byte 1 either way.
    const int blue = 2 - red;
    bool keyed = false;
    for (unsigned char* pixel = pixels; pixel < pixels + 4 * count; pixel += 4) {
        const unsigned rgb = (unsigned{pixel[red]} << 16) | (unsigned{pixel[1]} << 8) | pixel[blue];
        if (rgb == COLOR_KEY) {
            pixel[0] = pixel[1] = pixel[2] = pixel[3] = 0;
            keyed = true;
        } else {
            pixel[3] = 255;
        }
    }
    return keyed;
}

}  // namespace platform
