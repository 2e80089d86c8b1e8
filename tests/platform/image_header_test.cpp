/*
 * Checks that image dimensions and transparency can be read from the leading bytes of PNG, JPEG
 * and WebP data. Small builders assemble headers in memory, stopping soon after the fields under
 * test, and two parameterised suites feed them to the reader through tables of named cases. The
 * first suite covers sizes and refusals, the second covers size together with alpha. A last test
 * goes through real files on disk, including a path where no file exists.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/image_header.h"
#include "test_files.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Ends right after the height, 24 bytes in: 8 of signature, 8 of chunk length and type, 4 for each
// dimension. Callers that need the rest of IHDR append it themselves.
Bytes png(unsigned w, unsigned h) {
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (unsigned v : {w, h}) {
        // PNG stores numbers high byte first, so 800 (0x320) goes out as 00 00 03 20.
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
    // A JPEG segment's length counts its own two bytes, already written above, hence the minus 2.
    // The filler holds no 0xff, so nothing inside the segment can pass for a marker.
    b.resize(b.size() + appLength - 2, 0x55);
    // Height comes before width in a JPEG frame header. The declared length of 17 covers three
    // component entries, but the data stops at the component count.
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

// The expected width and height are compared only when `known` is true; refused cases carry zeros
// as filler.
struct HeaderCase {
    const char* what;
    Bytes bytes;
    bool known;
    int width, height;
};

// GoogleTest finds this overload through the argument's namespace and prints the case's name
// instead of a dump of the struct's bytes.
void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.what; }

class Header : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(Header, SizeIsReadWithoutDecoding) {
    const HeaderCase& c = GetParam();
    // Starts from a size no case expects, so a reader that returns true without writing the
    // outputs still fails.
    int w = -7, h = -7;
    EXPECT_EQ(platform::imageSizeFromHeader(c.bytes.data(), c.bytes.size(), w, h), c.known) << c.what;
    if (c.known) {
        EXPECT_EQ(w, c.width) << c.what;
        EXPECT_EQ(h, c.height) << c.what;
    }
}

// Takes its own copy, so the builder's result is shortened without touching anything else. `n`
// should not exceed the size, as resize would then pad with zeros.
Bytes cut(Bytes b, std::size_t n) {
    b.resize(n);
    return b;
}

// The PNG cut to 20 bytes keeps its width but loses its height. The JPEG cut to 10 ends inside the
// APPn segment, before any frame header. With a segment of 60000 bytes the frame starts at offset
// 60004, so the reader must skip by the declared length. A width of 0xffffffff does not fit an int
// and is expected clamped to 0x7fffffff. Marker 0xc4 lies among the frame markers' numbers but
// introduces Huffman tables.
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

// A PNG of colour type `colourType` with these chunks (empty) before its
// image data.
Bytes pngWith(unsigned char colourType, std::initializer_list<const char*> chunks) {
    Bytes b = png(4, 2);
    b.insert(b.end(), {8, colourType, 0, 0, 0, 0, 0, 0, 0});  // IHDR's rest and its CRC
    for (const char* type : chunks) {
        b.insert(b.end(), {0, 0, 0, 0});
        b.insert(b.end(), type, type + 4);
        b.insert(b.end(), {0, 0, 0, 0});
    }
    // Every PNG built here therefore carries a late tRNS, and the opaque cases pass only if the
    // reader stops looking at IDAT.
    for (const char* type : {"IDAT", "tRNS"}) {  // a chunk after the data is no header's
        b.insert(b.end(), {0, 0, 0, 0});
        b.insert(b.end(), type, type + 4);
        b.insert(b.end(), {0, 0, 0, 0});
    }
    return b;
}

// A RIFF WebP whose first chunk is `first` with `body` (its size fields
// placed as the format has them), then the chunks `more` (empty).
Bytes webp(const char* first, Bytes body, std::initializer_list<const char*> more = {}) {
    // The RIFF size stays 0, so these cases need a reader that does not take it for the end of the
    // file.
    Bytes b = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P'};
    b.insert(b.end(), first, first + 4);
    const unsigned length = static_cast<unsigned>(body.size());
    // Little-endian, with only the low 16 bits written, so a body must stay below 65536 bytes.
    b.insert(b.end(), {static_cast<unsigned char>(length), static_cast<unsigned char>(length >> 8), 0, 0});
    b.insert(b.end(), body.begin(), body.end());
    for (const char* type : more) {
        b.insert(b.end(), type, type + 4);
        b.insert(b.end(), {0, 0, 0, 0});
    }
    return b;
}

struct FactsCase {
    const char* what;
    Bytes bytes;
    int width, height;
    bool alpha;
};

void PrintTo(const FactsCase& c, std::ostream* os) { *os << c.what; }

class Facts : public ::testing::TestWithParam<FactsCase> {};

// What a browser's decoder does not tell: the see-through colour applies to
// a file without alpha of its own.
TEST_P(Facts, AlphaComesFromTheHeader) {
    const FactsCase& c = GetParam();
    platform::ImageHeader header;
    // Stops here on failure, since the fields compared below mean nothing if the header was not
    // read.
    ASSERT_TRUE(platform::readImageHeader(c.bytes.data(), c.bytes.size(), header)) << c.what;
    EXPECT_EQ(header.width, c.width) << c.what;
    EXPECT_EQ(header.height, c.height) << c.what;
    EXPECT_EQ(header.alpha, c.alpha) << c.what;
}

// VP8: 0x0320 x 0x0258 after its frame tag; VP8L: 14 bits each, less one;
// VP8X: 24 bits each, less one.
const Bytes kVp8 = {0, 0, 0, 0x9d, 0x01, 0x2a, 0x20, 0x03, 0x58, 0x02};
// After the 0x2f signature the bytes form 0x0095c31f, little-endian. The low 14 bits are 0x31f,
// 799, giving a width of 800; the next 14 are 599, giving a height of 600.
const Bytes kVp8l = {0x2f, 0x1f, 0xc3, 0x95, 0x00, 0, 0, 0, 0, 0};
// The dimensions follow the flag byte and three reserved ones: 1f 03 00 is 799 and 57 02 00 is
// 599, each one less than the real size.
const Bytes kVp8x = {0x10, 0, 0, 0, 0x1f, 0x03, 0, 0x57, 0x02, 0};

// Colour types 4 and 6 have an alpha channel; type 3 counts as alpha only through its tRNS chunk.
// The WebP cases all expect alpha, even the lossy one with a bare VP8 chunk.
INSTANTIATE_TEST_SUITE_P(Cases, Facts,
                         ::testing::Values(FactsCase{"opaque png", pngWith(2, {}), 4, 2, false},
                                           FactsCase{"png with alpha", pngWith(6, {}), 4, 2, true},
                                           FactsCase{"grey png with alpha", pngWith(4, {}), 4, 2, true},
                                           FactsCase{"png with a transparent colour", pngWith(3, {"PLTE", "tRNS"}), 4,
                                                     2, true},
                                           FactsCase{"png with its chunks before the data",
                                                     pngWith(2, {"gAMA", "iCCP", "sRGB"}), 4, 2, false},
                                           FactsCase{"jpeg", jpeg(0xc0, 6, 5), 6, 5, false},
                                           FactsCase{"lossy webp", webp("VP8 ", kVp8), 800, 600, true},
                                           FactsCase{"lossless webp", webp("VP8L", kVp8l), 800, 600, true},
                                           FactsCase{"extended webp", webp("VP8X", kVp8x, {"ICCP"}), 800, 600, true}));

TEST(HeaderFile, ReadsTheSizeOfARealFileAndNothingOfAMissingOne) {
    const std::string path =
        testfiles::makeImage("size.png", testfiles::Kind::PngOpaque, 37, 11, [](int, int) { return 0u; });
    int w = 0, h = 0;
    ASSERT_TRUE(platform::imageSizeFromFile(path.c_str(), w, h));
    EXPECT_EQ(w, 37);
    EXPECT_EQ(h, 11);
    const std::string jpg =
        testfiles::makeImage("size.jpg", testfiles::Kind::Jpeg, 40, 24, [](int, int) { return 0u; });
    // `w` and `h` still hold the PNG's 37 and 11, so the JPEG has a different size to show that
    // both were overwritten.
    ASSERT_TRUE(platform::imageSizeFromFile(jpg.c_str(), w, h));
    EXPECT_EQ(w, 40);
    EXPECT_EQ(h, 24);
    EXPECT_FALSE(platform::imageSizeFromFile(testfiles::scratchPath("nothing-here.png").c_str(), w, h));
}

}  // namespace
