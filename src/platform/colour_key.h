// The see-through colour of a picture whose file has no alpha of its own:
// drawn see-through, its pixels of exactly COLOR_KEY are left out. Baked
// into the alpha, it lets one copy of the picture serve both ways: blended,
// those pixels vanish; copied without blending they show their colour, so
// the picture is opaque.
#pragma once

#include <cstddef>

namespace platform {

// Where a pixel's four bytes hold its channels.
enum class ByteOrder {
    Rgba,  // a browser's ImageData
    Bgra,  // SDL's ARGB8888 on a little-endian machine
};

// Makes each of the `count` pixels at `pixels` of exactly COLOR_KEY clear
// (all four bytes 0) and every other opaque. Whether any was keyed out.
bool keyOut(unsigned char* pixels, std::size_t count, ByteOrder order);

}  // namespace platform
