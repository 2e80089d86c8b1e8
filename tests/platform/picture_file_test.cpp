#include <gtest/gtest.h>

#include <set>
#include <string>

#include "language/language_choice.h"
#include "language/translation.h"
#include "platform/picture_variant.h"
#include "test_files.h"

namespace {

// A site as the page lists it: a picture with a Korean variant, a denser
// PNG kept as a WebP, a set that has some pictures and not others.
const std::set<std::string> kSite = {
    "img/MAP.png",     "img/howtoplay.png", "img/ko/howtoplay.png", "img@2x/ko/howtoplay.png",
    "img@2x/MAP.webp", "img/Title 1.jpg",   "img@3x/Title 1.jpg",
};

bool onSite(const std::string& file) { return kSite.contains(file); }

// The file fetched for a picture the game loads, by the page's language
// and the density its screen wants: the same name in every language and
// at every size for the game, and one rule below it.
TEST(PictureFile, TheLanguagesVariantInTheWantedSetOrNone) {
    const struct {
        const char* language;
        const char* path;
        int density;
        const char* expected;
    } cases[] = {
        {"ja", "img/howtoplay.png", 1, "img/howtoplay.png"},
        {"ko", "img/howtoplay.png", 1, "img/ko/howtoplay.png"},
        {"ko", "img/howtoplay.png", 2, "img@2x/ko/howtoplay.png"},
        {"en", "img/howtoplay.png", 1, "img/howtoplay.png"},
        {"ja", "img/howtoplay.png", 2, ""},
        {"ja", "img/MAP.png", 2, "img@2x/MAP.webp"},
        {"ja", "img/MAP.png", 3, ""},
        {"ja", "img/Title 1.jpg", 2, ""},
        {"ja", "img/Title 1.jpg", 3, "img@3x/Title 1.jpg"},
        {"ko", "mp3/title.mp3", 1, "mp3/title.mp3"},
    };
    platform::setPackHas(onSite);
    for (const auto& c : cases) {
        lang::setLanguage(*lang::languageNamed(c.language));
        EXPECT_EQ(platform::pictureFile(c.path, c.density), c.expected)
            << c.language << " " << c.path << " at " << c.density;
    }
    platform::setPackHas(nullptr);
    lang::setLanguage(lang::kJapanese);
}

// A denser file is the picture only at exactly its density times the
// picture's size each way: the desktop draws no other, and the site takes
// no other.
TEST(PictureFile, ADenserFileCountsOnlyAtExactlyItsDensity) {
    const auto blank = [](int, int) { return 0u; };
    const std::string plain = testfiles::makeImage("plain.png", testfiles::Kind::PngOpaque, 4, 2, blank);
    const std::string twice = testfiles::makeImage("twice.png", testfiles::Kind::PngOpaque, 8, 4, blank);
    const std::string thrice = testfiles::makeImage("thrice.jpg", testfiles::Kind::Jpeg, 12, 6, blank);
    const std::string off = testfiles::makeImage("off.png", testfiles::Kind::PngOpaque, 8, 5, blank);
    EXPECT_TRUE(platform::atItsDensity(plain, twice, 2));
    EXPECT_TRUE(platform::atItsDensity(plain, thrice, 3));
    EXPECT_FALSE(platform::atItsDensity(plain, twice, 3));
    EXPECT_FALSE(platform::atItsDensity(plain, off, 2));
    EXPECT_FALSE(platform::atItsDensity(plain, testfiles::scratchPath("none.png"), 2));
    EXPECT_FALSE(platform::atItsDensity(testfiles::scratchPath("none.png"), twice, 2));
}

}  // namespace
