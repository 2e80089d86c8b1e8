/*
 * Reads the pixel size out of the headers of PNG and JPEG files without decoding them. A file is
 * read in growing steps, and after each step the whole head so far is parsed again from its first
 * byte, as PNG and then as JPEG. The parsers keep no state between tries, and they write width and
 * height only when they succeed, so false leaves the caller's values as they were.
 */
#include "platform/sdl/image_header.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace platform {
namespace {

unsigned be16(const unsigned char* p) { return (static_cast<unsigned>(p[0]) << 8) | p[1]; }
unsigned long be32(const unsigned char* p) {
    return (static_cast<unsigned long>(p[0]) << 24) | (static_cast<unsigned long>(p[1]) << 16) |
           (static_cast<unsigned long>(p[2]) << 8) | p[3];
}

// A PNG field can hold up to 0xffffffff. Converted directly, 0x80000000 would typically turn
// negative and pass a caller's "larger than the limit" test; clamped, it stays huge.
int clampToInt(unsigned long value) { return value > 0x7fffffffUL ? 0x7fffffff : static_cast<int>(value); }

bool pngSize(const unsigned char* data, std::size_t size, int& width, int& height) {
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 24 bytes cover the signature (8), the chunk's length and type (4 + 4), and width and height
    // (4 + 4).
    if (size < 24 || std::memcmp(data, signature, 8) != 0) return false;
    if (std::memcmp(data + 12, "IHDR", 4) != 0) return false;
    width = clampToInt(be32(data + 16));
    height = clampToInt(be32(data + 20));
    return true;
}

bool isStartOfFrame(unsigned char marker) {
    // C0-CF are frame markers except C4 (Huffman tables), C8 (reserved) and
    // CC (arithmetic coding conditioning).
    return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

bool jpegSize(const unsigned char* data, std::size_t size, int& width, int& height) {
    if (size < 4 || data[0] != 0xff || data[1] != 0xd8) return false;
    std::size_t at = 2;
    while (at + 4 <= size) {
        if (data[at] != 0xff) return false;
        const unsigned char marker = data[at + 1];
        // Steps one byte only, since the second 0xff may itself begin the marker.
        if (marker == 0xff) {  // fill byte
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
            // The height sits at offsets 5-6 and the width at 7-8, hence nine bytes; the order is
            // the reverse of PNG's.
            if (at + 9 > size) return false;
            height = static_cast<int>(be16(data + at + 5));
            width = static_cast<int>(be16(data + at + 7));
            return true;
        }
        // The length counts its own two bytes but not the marker's: a segment at 2 with length 16
        // puts the next marker at 20. A jump past the end of the data ends the loop with false,
        // and the file reader then tries again with more bytes.
        at += 2 + length;
    }
    return false;
}

}  // namespace

bool imageSizeFromHeader(const unsigned char* data, std::size_t size, int& width, int& height) {
    return pngSize(data, size, width, height) || jpegSize(data, size, width, height);
}

bool imageSizeFromFile(const char* path, int& width, int& height) {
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
        // Trims to what was really read, so that the parsers never take the zero filling for file
        // content.
        head.resize(had + got);
        found = imageSizeFromHeader(head.data(), head.size(), width, height);
        if (got < kStep) break;
    }
    std::fclose(file);
    return found;
}

}  // namespace platform
