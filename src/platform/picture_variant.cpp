/*
 * Turns the path the game loads into a file of the pack: pictureVariant() settles the language,
 * inDensity() the folder, and pictureFile() chains the two. Both look-ups ask packHas, one pointer
 * for the whole process, so setPackHas() must come before the look-ups it is to answer.
 */
#include "platform/picture_variant.h"

#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "language/translation.h"
#include "platform/image_header.h"

namespace platform {
namespace {

bool inFileSystem(const std::string& file) {
    std::error_code error;
    // The char8_t string marks the path as UTF-8, and with the error_code a failed look counts as
    // no file.
    return std::filesystem::is_regular_file(std::filesystem::path(std::u8string(file.begin(), file.end())), error);
}

PackHas packHas = inFileSystem;

}  // namespace

void setPackHas(PackHas has) { packHas = has != nullptr ? has : inFileSystem; }

std::string pictureVariant(const char* path) {
    constexpr const char* kFolder = "img/";
    if (path == nullptr) return "";
    if (lang::language() == lang::kJapanese || std::strncmp(path, kFolder, std::strlen(kFolder)) != 0) return path;
    const std::string variant = std::string(kFolder) + lang::current().code + "/" + (path + std::strlen(kFolder));
    return packHas(variant) ? variant : path;
}

// Rounds up, so that pictures are shrunk rather than enlarged while a denser set exists: 1.2 gives
// 2.
int densityForScale(double scale) {
    for (int density = 1; density < PICTURE_DENSITY_MOST; ++density) {
        // A hair above a whole scale (a rounded window size) is still it.
        if (scale <= density + 1e-6) return density;
    }
    return PICTURE_DENSITY_MOST;
}

std::string inDensity(const std::string& path, int density) {
    constexpr const char* kFolder = "img/";
    if (density <= 1 || path.compare(0, std::strlen(kFolder), kFolder) != 0) return path;
    return "img@" + std::to_string(density) + "x/" + path.substr(std::strlen(kFolder));
}

bool atItsDensity(const std::string& plain, const std::string& dense, int density) {
    int width = 0, height = 0, denseWidth = 0, denseHeight = 0;
    // A header that cannot be read counts as no match; a 100x80 picture needs exactly 300x240 at
    // density 3.
    return imageSizeFromFile(plain.c_str(), width, height) &&
           imageSizeFromFile(dense.c_str(), denseWidth, denseHeight) && denseWidth == width * density &&
           denseHeight == height * density;
}

std::string pictureFile(const char* path, int density) {
    const std::string variant = pictureVariant(path);
    // The plain file is not looked for here, so a missing one shows only when it is opened.
    if (density <= 1) return variant;
    const std::string file = inDensity(variant, density);
    // The name as it stands wins over its .webp twin.
    if (packHas(file)) return file;
    constexpr std::string_view kPng = ".png";
    if (!file.ends_with(kPng)) return "";
    const std::string webp = file.substr(0, file.size() - kPng.size()) + ".webp";
    return packHas(webp) ? webp : "";
}

}  // namespace platform
