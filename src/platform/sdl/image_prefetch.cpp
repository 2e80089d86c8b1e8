#include "platform/sdl/image_prefetch.h"

#include <dirent.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/sdl/image_decode.h"

namespace platform {
namespace {

// Bounds on what is decoded ahead, for a folder holding far more than a game
// loads: beyond these, images are decoded when loaded, as always.
constexpr std::size_t kMaxFiles = 64;
constexpr long long kMaxPixels = 32LL * 1024 * 1024;

bool looksLikeImage(const char* name) {
    const char* dot = std::strrchr(name, '.');
    if (dot == nullptr) return false;
    std::string extension;
    for (const char* c = dot + 1; *c != '\0'; ++c) extension += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    return extension == "png" || extension == "jpg" || extension == "jpeg" || extension == "bmp";
}

}  // namespace

void ImagePrefetch::start(const char* folder) {
    stop();
    paths_.clear();
    if (DIR* dir = opendir(folder)) {
        while (const dirent* entry = readdir(dir)) {
            if (entry->d_name[0] == '.' || !looksLikeImage(entry->d_name)) continue;
            paths_.push_back(std::string(folder) + "/" + entry->d_name);
            if (paths_.size() == kMaxFiles) break;
        }
        closedir(dir);
    }
    if (paths_.empty()) return;
    std::sort(paths_.begin(), paths_.end());
    // Without a thread, images are decoded when loaded, as always.
    worker_ = SDL_CreateThread(
        [](void* data) {
            static_cast<ImagePrefetch*>(data)->decodeAll();
            return 0;
        },
        "olvend-images", this);
}

void ImagePrefetch::decodeAll() {
    long long pixels = 0;
    for (const std::string& path : paths_) {
        // Quiet: a file that fails here fails again when loaded, and is
        // reported then, once.
        PreparedImage image = prepareImage(path.c_str(), kMaxImageSide, true);
        if (image.pixels == nullptr) continue;
        pixels += static_cast<long long>(image.pixels->w) * image.pixels->h;
        entries_.push_back({path, image});
        if (pixels > kMaxPixels) break;
    }
}

void ImagePrefetch::join() {
    if (worker_ != nullptr) {
        SDL_WaitThread(worker_, nullptr);
        worker_ = nullptr;
    }
}

bool ImagePrefetch::take(const char* path, PreparedImage& out) {
    join();
    for (Entry& entry : entries_) {
        if (entry.image.pixels != nullptr && entry.path == path) {
            out = entry.image;
            entry.image = PreparedImage{};
            return true;
        }
    }
    return false;
}

void ImagePrefetch::stop() {
    join();
    for (Entry& entry : entries_) freePrepared(entry.image);
    entries_.clear();
}

}  // namespace platform
