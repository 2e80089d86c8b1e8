// What an image file says of itself in its header, read without decoding
// it: its pixel size, so that a file claiming an absurd size is refused
// before any memory is spent on it, and whether it has transparency of its
// own (for a face whose decoder does not say: a browser's).
#pragma once

#include <cstddef>

namespace platform {

struct ImageHeader {
    int width = 0;
    int height = 0;
    // A PNG with an alpha channel or a transparent colour (tRNS), or a WebP:
    // the pack has a WebP only in place of a PNG with alpha. A file without
    // is drawn see-through by the colour key.
    bool alpha = false;
};

// The header of a PNG (IHDR and the chunks before the image data), a JPEG
// (its segments up to the first start-of-frame marker) or a WebP (VP8,
// VP8L or VP8X). False when the bytes are none of these or are cut short.
bool readImageHeader(const unsigned char* data, std::size_t size, ImageHeader& header);

// Width and height alone, from the same.
bool imageSizeFromHeader(const unsigned char* data, std::size_t size, int& width, int& height);

// The same for a file: reads as much of its head as the header needs.
bool imageHeaderFromFile(const char* path, ImageHeader& header);
bool imageSizeFromFile(const char* path, int& width, int& height);

}  // namespace platform
