/*
 * Recognises PNG, JPEG or WebP bytes by their signature and takes the pixel size from fixed
 * offsets or, for a JPEG, from a walk over its segments. The three format parsers share no state:
 * each gets the whole buffer and returns false when the bytes are not its own or end before the
 * size. The public reader tries them in turn over a freshly cleared result. The file functions
 * feed it a growing piece from the start of the file, so a parser that fails for want of bytes is
 * simply run again on more.
 */
#include "platform/image_header.h"

#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

namespace platform {
namespace {

unsigned be16(const unsigned char* p) { return (static_cast<unsigned>(p[0]) << 8) | p[1]; }
unsigned long be32(const unsigned char* p) {
    return (static_cast<unsigned long>(p[0]) << 24) | (static_cast<unsigned long>(p[1]) << 16) |
           (static_cast<unsigned long>(p[2]) << 8) | p[3];
}

// PNG sizes are 32 bits wide. Converted straight to int, 0xffffffff would come out as -1 and pass
// a caller's "larger than the maximum" test; clamped to 0x7fffffff it still fails it.
int clampToInt(unsigned long value) { return value > 0x7fffffffUL ? 0x7fffffff : static_cast<int>(value); }

// Goes from the last byte down, so that p[0] ends as the lowest: the bytes 20 03 (hex) give
// 0x0320, which is 800.
unsigned long le(const unsigned char* p, int count) {
    unsigned long value = 0;
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | p[i];
    return value;
}

bool pngHeader(const unsigned char* data, std::size_t size, ImageHeader& header) {
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 24 bytes reach exactly to the end of the height: signature 8, chunk length 4, type 4, width
    // 4, height 4. The colour type at offset 25 lies beyond that and has its own size test.
    if (size < 24 || std::memcmp(data, signature, 8) != 0) return false;
    if (std::memcmp(data + 12, "IHDR", 4) != 0) return false;
    header.width = clampToInt(be32(data + 16));
    header.height = clampToInt(be32(data + 20));
    // Colour types 4 and 6 carry an alpha channel.
    header.alpha = size > 25 && (data[25] == 4 || data[25] == 6);
    for (std::size_t at = 8; at + 8 <= size;) {
        const unsigned long length = be32(data + at);
        const std::string_view type(reinterpret_cast<const char*>(data + at + 4), 4);
        if (type == "IDAT" || type == "IEND") break;
        header.alpha = header.alpha || type == "tRNS";
        // The loop condition keeps at within size, so the subtraction cannot wrap, and a huge
        // claimed length stops the walk before it is added to at.
        if (length > size - at) break;
        // The length counts the chunk's data only; length field, type and checksum add 12. IHDR at
        // 8 with 13 bytes of data puts the next chunk at 33.
        at += 12 + length;
    }
    return true;
}

bool webpHeader(const unsigned char* data, std::size_t size, ImageHeader& header) {
    if (size < 30 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WEBP", 4) != 0) return false;
    const std::string_view first(reinterpret_cast<const char*>(data + 12), 4);
    if (first == "VP8 ") {
        // The upper two bits of each 16-bit field are a scaling hint, not part of the size, so
        // they are masked off.
        header.width = static_cast<int>(le(data + 26, 2) & 0x3fff);
        header.height = static_cast<int>(le(data + 28, 2) & 0x3fff);
    } else if (first == "VP8L") {
        // Width and height are packed as two 14-bit numbers, each stored less one: 800x600 is held
        // as 799 in the low bits and 599 above them.
        const unsigned long bits = le(data + 21, 4);
        header.width = static_cast<int>((bits & 0x3fff) + 1);
        header.height = static_cast<int>(((bits >> 14) & 0x3fff) + 1);
    } else if (first == "VP8X") {
        header.width = static_cast<int>(le(data + 24, 3) + 1);
        header.height = static_cast<int>(le(data + 27, 3) + 1);
    } else {
        return false;
    }
    header.alpha = true;
    return true;
}

bool isStartOfFrame(unsigned char marker) {
    // C0-CF are frame markers except C4 (Huffman tables), C8 (reserved) and
    // CC (arithmetic coding conditioning).
    return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

bool jpegHeader(const unsigned char* data, std::size_t size, ImageHeader& header) {
    if (size < 4 || data[0] != 0xff || data[1] != 0xd8) return false;
    std::size_t at = 2;
    while (at + 4 <= size) {
        if (data[at] != 0xff) return false;
        const unsigned char marker = data[at + 1];
        if (marker == 0xff) {  // fill byte
            // Steps one byte, not two, since the second ff may itself begin the real marker.
            ++at;
            continue;
        }
        if (marker == 0xd8 || (marker >= 0xd0 && marker <= 0xd7) || marker == 0x01) {  // no length
            at += 2;
            continue;
        }
        if (marker == 0xd9 || marker == 0xda) return false;  // end, or scan data before any frame
        const unsigned length = be16(data + at + 2);
        if (length < 2) return false;
        if (isStartOfFrame(marker)) {
            // Marker 2, length 2, sample precision 1, height 2, width 2: nine bytes, with the
            // height before the width.
            if (at + 9 > size) return false;
            header.height = static_cast<int>(be16(data + at + 5));
            header.width = static_cast<int>(be16(data + at + 7));
            return true;
        }
        // The length includes its own two bytes but not the marker's: a segment of length 16 at
        // offset 2 leads to offset 20. Landing past the end ends the loop with false, which makes
        // the file reader fetch more.
        at += 2 + length;
    }
    return false;
}

}  // namespace

bool readImageHeader(const unsigned char* data, std::size_t size, ImageHeader& header) {
    header = ImageHeader{};
    return pngHeader(data, size, header) || jpegHeader(data, size, header) || webpHeader(data, size, header);
}

bool imageSizeFromHeader(const unsigned char* data, std::size_t size, int& width, int& height) {
    ImageHeader header;
    if (!readImageHeader(data, size, header)) return false;
    width = header.width;
    height = header.height;
    return true;
}

bool imageHeaderFromFile(const char* path, ImageHeader& header) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return false;
    // A JPEG may carry large EXIF or ICC segments before its frame header;
    // read on in steps until the size is found or the file ends.
    std::vector<unsigned char> head;
    constexpr std::size_t kStep = 64 * 1024;
    constexpr std::size_t kLimit = 4 * 1024 * 1024;
    bool found = false;
    while (!found && head.size() < kLimit) {
        const std::size_t had = head.size();
        head.resize(had + kStep);
        const std::size_t got = std::fread(head.data() + had, 1, kStep, file);
        head.resize(had + got);
        // Parses from the first byte each time, as no position is kept between steps. It comes
        // before the short-read test so that the last piece, or a file smaller than one step, is
        // still looked at.
        found = readImageHeader(head.data(), head.size(), header);
        if (got < kStep) break;
    }
    std::fclose(file);
    return found;
}

bool imageSizeFromFile(const char* path, int& width, int& height) {
    ImageHeader header;
    if (!imageHeaderFromFile(path, header)) return false;
    width = header.width;
    height = header.height;
    return true;
}

}  // namespace platform
