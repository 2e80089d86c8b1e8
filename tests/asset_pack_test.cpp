// The default asset pack holds every file the game reads, in the format its
// name says and at the size the game's layout assumes.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "state/assets.h"

namespace {

namespace fs = std::filesystem;
// Anchored at the source directory, so the working directory the test runs in does not matter.
const fs::path kPack = fs::path(OLVEND_SOURCE_DIR) / "assets";

// Returns at most n bytes. The resize to gcount drops the zero padding after a short read, so a
// 2-byte file gives 2 bytes and an unopenable one an empty string.
std::string head(const fs::path& path, std::size_t n) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(n, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(n));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

// Relies on the order of the image enumerators: everything up to and including PlayerUp12 is held
// to the sprite rules, everything after it to the full-screen ones.
bool isSprite(int image) { return image <= PlayerUp12; }

TEST(AssetPack, EveryImageIsThereInItsFormatAndSize) {
    for (int image = 0; image < ImageCount; ++image) {
        const fs::path path = kPack / kImagePaths[image];
        ASSERT_TRUE(fs::exists(path)) << path;
        const std::string magic = head(path, 4);
        if (path.extension() == ".png") {
            EXPECT_EQ(magic, "\x89PNG") << path;
        } else {
            EXPECT_EQ(magic.substr(0, 3), "\xff\xd8\xff") << path;
        }
        // IMG_Load recognises these formats by content, so only the signature check above catches
        // a JPEG named .png.
        SDL_Surface* surface = IMG_Load(path.c_str());
        ASSERT_NE(surface, nullptr) << path << ": " << IMG_GetError();
        if (isSprite(image)) {
            EXPECT_EQ(surface->w, 50) << path;
            EXPECT_TRUE(SDL_ISPIXELFORMAT_ALPHA(surface->format->format)) << path << " has no alpha channel";
        } else {
            EXPECT_EQ(surface->w, 800) << path;
            EXPECT_EQ(surface->h, 600) << path;
        }
        SDL_FreeSurface(surface);
    }
}

TEST(AssetPack, BothMusicFilesAreSmallMp3s) {
    for (const char* music : {kTitleMusic, kPlayMusic}) {
        const fs::path path = kPack / music;
        ASSERT_TRUE(fs::exists(path)) << path;
        EXPECT_LT(fs::file_size(path), 1024u * 1024u) << path;
        EXPECT_GT(fs::file_size(path), 10u * 1024u) << path;
        const std::string magic = head(path, 3);
        const bool id3 = magic == "ID3";
        // The size test comes first because head may return fewer bytes than asked. The casts
        // matter where char is signed: 0xff would compare as -1. Eleven set bits mark a frame, so
        // 0xff 0xfb passes, as 0xfb & 0xe0 is 0xe0.
        const bool frameSync = magic.size() >= 2 && static_cast<unsigned char>(magic[0]) == 0xff &&
                               (static_cast<unsigned char>(magic[1]) & 0xe0) == 0xe0;
        EXPECT_TRUE(id3 || frameSync) << path << " does not start as an MP3";
    }
}

}  // namespace
