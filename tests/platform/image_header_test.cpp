/*
 * Feeds hand-built PNG and JPEG headers to platform::imageSizeFromHeader and checks that it finds
 * the size, or returns false for bytes that are cut short or are no image. png() and jpeg() write
 * just enough of each format to reach the size fields, and each table row pairs such bytes with
 * the expected answer. A last test takes the file route, imageSizeFromFile, with images on disk.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "platform/sdl/image_header.h"
#include "test_files.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes png(unsigned w, unsigned h) {
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    // Both sizes are written big-endian into bytes 16 to 23 and nothing follows, so 24 bytes must
    // be enough. A width of 800 (0x320) becomes 00 00 03 20.
    for (unsigned v : {w, h}) {
        for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<unsigned char>(v >> s));
    }
    return b;
}

// SOI, an APPn segment of `appLength` bytes, then a frame header.
Bytes jpeg(unsigned char sof, unsigned w, unsigned h, unsigned appLength = 16) {
    Bytes b = {0xff,
               0xd8,
               0xff,
               0xe1,
               static_cast<unsigned char>(appLength >> 8),
               static_cast<unsigned char>(appLength & 0xff)};
    // The segment length counts its own two bytes, so appLength must be at least 2 and the default
    // 16 adds 14 filler bytes. The filler holds no 0xff that could pass for a marker.
    b.resize(b.size() + appLength - 2, 0x55);
    // A JPEG frame gives height before width, 16 bits each, hence 65535 as the largest case.
    const Bytes frame = {0xff,
                         sof,
                         0,
                         17,
                         8,
                         static_cast<unsigned char>(h >> 8),
                         static_cast<unsigned char>(h),
                         static_cast<unsigned char>(w >> 8),
                         static_cast<unsigned char>(w),
                         3};
    b.insert(b.end(), frame.begin(), frame.end());
    return b;
}

struct HeaderCase {
    const char* what;
    Bytes bytes;
    bool known;
    int width, height;
};

void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.what; }

class Header : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(Header, SizeIsReadWithoutDecoding) {
    const HeaderCase& c = GetParam();
    // Values no row expects, so a call that returns true without writing the size fails.
    int w = -7, h = -7;
    EXPECT_EQ(platform::imageSizeFromHeader(c.bytes.data(), c.bytes.size(), w, h), c.known) << c.what;
    if (c.known) {
        EXPECT_EQ(w, c.width) << c.what;
        EXPECT_EQ(h, c.height) << c.what;
    }
}

Bytes cut(Bytes b, std::size_t n) {
    b.resize(n);
    return b;
}

// A PNG width of 0xffffffff is expected as 0x7fffffff: clamped, not wrapped to a negative int. The
// PNG cut to 20 bytes keeps its width but loses its height, and the cut JPEG ends inside the
// filler. 0xc4 lies among the frame markers yet starts a table.
INSTANTIATE_TEST_SUITE_P(Cases, Header,
                         ::testing::Values(HeaderCase{"png", png(800, 600), true, 800, 600},
                                           HeaderCase{"huge png", png(100000, 100000), true, 100000, 100000},
                                           HeaderCase{"png beyond int", png(0xffffffffu, 1), true, 0x7fffffff, 1},
                                           HeaderCase{"png cut short", cut(png(8, 8), 20), false, 0, 0},
                                           HeaderCase{"baseline jpeg", jpeg(0xc0, 640, 480), true, 640, 480},
                                           HeaderCase{"progressive jpeg", jpeg(0xc2, 65535, 65535), true, 65535, 65535},
                                           HeaderCase{"jpeg behind a big segment", jpeg(0xc0, 32, 16, 60000), true, 32,
                                                      16},
                                           HeaderCase{"huffman table is not a frame", jpeg(0xc4, 1, 1), false, 0, 0},
                                           HeaderCase{"jpeg cut short", cut(jpeg(0xc0, 5, 5), 10), false, 0, 0},
                                           HeaderCase{"text", Bytes{'h', 'e', 'l', 'l', 'o'}, false, 0, 0},
                                           HeaderCase{"empty", Bytes{}, false, 0, 0}));

TEST(HeaderFile, ReadsTheSizeOfARealFileAndNothingOfAMissingOne) {
    const std::string path =
        testfiles::makeImage("size.png", testfiles::Kind::PngOpaque, 37, 11, [](int, int) { return 0u; });
    int w = 0, h = 0;
    ASSERT_TRUE(platform::imageSizeFromFile(path.c_str(), w, h));
    EXPECT_EQ(w, 37);
    EXPECT_EQ(h, 11);
    // The size differs from the PNG's because w and h still hold 37 and 11.
    const std::string jpg =
        testfiles::makeImage("size.jpg", testfiles::Kind::Jpeg, 40, 24, [](int, int) { return 0u; });
    ASSERT_TRUE(platform::imageSizeFromFile(jpg.c_str(), w, h));
    EXPECT_EQ(w, 40);
    EXPECT_EQ(h, 24);
    EXPECT_FALSE(platform::imageSizeFromFile(testfiles::scratchPath("nothing-here.png").c_str(), w, h));
}

}  // namespace
