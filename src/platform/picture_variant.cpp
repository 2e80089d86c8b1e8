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
    return std::filesystem::is_regular_file(std::filesystem::path(std::u8string(variant.begin(), variant.end())), error)
               ? variant
               : path;
}

}  // namespace platform
