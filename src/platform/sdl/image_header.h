// The pixel size an image file claims in its header, read without decoding
// it, so that a file claiming an absurd size is refused before any memory is
// spent on it.
#pragma once

#include <cstddef>

namespace platform {

// Width and height from the first bytes of a PNG (IHDR) or a JPEG (the first
// start-of-frame marker). False when the bytes are neither or are cut short.
bool imageSizeFromHeader(const unsigned char* data, std::size_t size, int& width, int& height);

// The same for a file: reads as much of its head as the header needs.
bool imageSizeFromFile(const char* path, int& width, int& height);

}  // namespace platform
