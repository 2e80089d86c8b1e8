#include <gtest/gtest.h>

#include <vector>

#include "platform/colour_key.h"

namespace {

using Pixels = std::vector<unsigned char>;

// The see-through colour in both byte orders the faces hand in: only a
// pixel of exactly the key colour is left out (cleared whole), every other
// made opaque, whatever alpha its decoder gave it.
TEST(ColourKey, OnlyExactlyTheKeyColourIsLeftOutInEitherByteOrder) {
    const struct {
        platform::ByteOrder order;
        Pixels in, out;
        bool keyed;
    } cases[] = {
        {platform::ByteOrder::Rgba, {0, 0, 0, 255, 1, 0, 0, 255}, {0, 0, 0, 0, 1, 0, 0, 255}, true},
        {platform::ByteOrder::Bgra, {0, 0, 0, 255, 0, 0, 1, 7}, {0, 0, 0, 0, 0, 0, 1, 255}, true},
        {platform::ByteOrder::Rgba, {0, 0, 1, 0, 9, 9, 9, 9}, {0, 0, 1, 255, 9, 9, 9, 255}, false},
        {platform::ByteOrder::Bgra, {}, {}, false},
    };
    for (const auto& c : cases) {
        Pixels pixels = c.in;
        EXPECT_EQ(platform::keyOut(pixels.data(), pixels.size() / 4, c.order), c.keyed);
        EXPECT_EQ(pixels, c.out);
    }
}

}  // namespace
