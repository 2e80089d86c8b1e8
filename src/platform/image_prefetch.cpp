/*
 * Decodes a folder's images on a worker thread so that a later load can pick up the finished
 * pixels. The worker alone fills entries_ while it runs, and the other methods join it before they
 * touch that list, which is why there is no lock. Starting again first discards whatever the
 * previous batch left unclaimed.
 */
#include "platform/image_prefetch.h"

#include <dirent.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/image_decode.h"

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
    // Lower-cased so that "A.PNG" passes; the cast matters because tolower is undefined for
    // negative char values.
    for (const char* c = dot + 1; *c != '\0'; ++c) extension += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    return extension == "png" || extension == "jpg" || extension == "jpeg" || extension == "bmp";
}

}  // namespace

void ImagePrefetch::start(const char* folder) {
    stop();
    std::vector<std::string> paths;
    if (DIR* dir = opendir(folder)) {
        while (const dirent* entry = readdir(dir)) {
            if (entry->d_name[0] == '.' || !looksLikeImage(entry->d_name)) continue;
            paths.push_back(std::string(folder) + "/" + entry->d_name);
            if (paths.size() == kMaxFiles) break;
        }
        closedir(dir);
    }
    if (paths.empty()) return;
    std::sort(paths.begin(), paths.end());
    worker_ = std::thread([this, paths = std::move(paths)] {
        long long pixels = 0;
        for (const std::string& path : paths) {
            // Quiet: a file that fails here fails again when loaded, and is
            // reported then, once.
            PreparedImage image = prepareImage(path.c_str(), kMaxImageSide, true);
            if (image.pixels == nullptr) continue;
            pixels += static_cast<long long>(image.pixels->w) * image.pixels->h;
            entries_.push_back({path, image});
            // Tested after the image is kept, so the total may pass the bound by one image. Eight
            // of 2048x2048 make exactly 33554432 and go on; a ninth is stored, then the loop ends.
            if (pixels > kMaxPixels) break;
        }
    });
}

void ImagePrefetch::join() {
    if (worker_.joinable()) worker_.join();
}

// Waits for the whole batch, not just this image. The path must match as built in start, folder,
// slash and name; false leaves the decoding to the caller.
bool ImagePrefetch::take(const char* path, PreparedImage& out) {
    join();
    for (Entry& entry : entries_) {
        if (entry.image.pixels != nullptr && entry.path == path) {
            out = entry.image;
            // The pixels now belong to the caller. Emptying the entry keeps stop from freeing them
            // too, and makes a second take of the same path fail.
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
