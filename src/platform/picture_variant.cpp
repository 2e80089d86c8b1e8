/*
 * Turns the path the game asks for into the path of a language variant or a denser set. Only the
 * language step looks on disk; the density step just rewrites the text, so its result may name no
 * existing file.
 */
#include "platform/picture_variant.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include "language/translation.h"

namespace platform {

std::string pictureVariant(const char* path) {
    constexpr const char* kFolder = "img/";
    if (path == nullptr) return "";
    if (lang::language() == lang::kJapanese || std::strncmp(path, kFolder, std::strlen(kFolder)) != 0) return path;
    const std::string variant = std::string(kFolder) + lang::current().code + "/" + (path + std::strlen(kFolder));
    std::error_code error;
    // The path goes through a UTF-8 string so that it does not depend on the system's narrow
    // encoding. With the error code a failed lookup gives false instead of throwing, and the plain
    // path is used.
    return std::filesystem::is_regular_file(std::filesystem::path(std::u8string(variant.begin(), variant.end())), error)
               ? variant
               : path;
}

int densityForScale(double scale) {
    for (int density = 1; density < PICTURE_DENSITY_MOST; ++density) {
        // A hair above a whole scale (a rounded window size) is still it.
        if (scale <= density + 1e-6) return density;
    }
    return PICTURE_DENSITY_MOST;
}

// The set replaces only the leading folder: img/en/a.png at density 2 becomes img@2x/en/a.png.
std::string inDensity(const std::string& path, int density) {
    constexpr const char* kFolder = "img/";
    if (density <= 1 || path.compare(0, std::strlen(kFolder), kFolder) != 0) return path;
    return "img@" + std::to_string(density) + "x/" + path.substr(std::strlen(kFolder));
}

}  // namespace platform
