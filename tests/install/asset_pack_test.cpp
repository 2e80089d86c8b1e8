// Which directory the game runs in: the current one when it holds "img" or
// "mp3", else the first default pack found.
#include "platform/sdl/asset_pack.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using platform::chooseAssetPack;
using platform::packCandidates;

namespace {

class AssetPackTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "olvend-pack-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    void TearDown() override { fs::remove_all(root_); }
    fs::path dir(const std::string& relative) {
        fs::create_directories(root_ / relative);
        return root_ / relative;
    }
    fs::path root_;
};

bool contains(const std::vector<fs::path>& paths, const fs::path& path) {
    return std::find(paths.begin(), paths.end(), path) != paths.end();
}

}  // namespace

TEST_F(AssetPackTest, CurrentDirectoryWithImgWins) {
    const fs::path here = dir("here");
    dir("here/img");
    const fs::path pack = dir("pack");
    dir("pack/img");
    EXPECT_EQ(chooseAssetPack(here, {pack}), std::nullopt);
}

TEST_F(AssetPackTest, CurrentDirectoryWithOnlyMp3Wins) {
    const fs::path here = dir("here");
    dir("here/mp3");
    const fs::path pack = dir("pack");
    dir("pack/img");
    EXPECT_EQ(chooseAssetPack(here, {pack}), std::nullopt);
}

TEST_F(AssetPackTest, AFileNamedImgIsNoFolder) {
    const fs::path here = dir("here");
    {
        std::FILE* f = std::fopen((here / "img").c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    const fs::path pack = dir("pack");
    dir("pack/img");
    EXPECT_EQ(chooseAssetPack(here, {pack}), pack);
}

TEST_F(AssetPackTest, FirstCandidateHoldingEitherFolderIsChosen) {
    const fs::path here = dir("here");
    const fs::path missing = root_ / "missing";
    const fs::path empty = dir("empty");
    const fs::path second = dir("second");
    dir("second/img");
    const fs::path third = dir("third");
    dir("third/img");
    EXPECT_EQ(chooseAssetPack(here, {missing, empty, second, third}), second);
}

// A pack that lost its pictures still has its music: it is a pack, and the
// game goes there to play it rather than running with neither.
TEST_F(AssetPackTest, APackWithMusicAndNoPicturesIsStillThePack) {
    const fs::path here = dir("here");
    const fs::path onlyMp3 = dir("only-mp3");
    dir("only-mp3/mp3");
    const fs::path full = dir("full");
    dir("full/img");
    dir("full/mp3");
    EXPECT_EQ(chooseAssetPack(here, {onlyMp3, full}), onlyMp3);
}

TEST_F(AssetPackTest, NoPackAnywhereLeavesTheCurrentDirectory) {
    const fs::path here = dir("here");
    EXPECT_EQ(chooseAssetPack(here, {root_ / "missing"}), std::nullopt);
    EXPECT_EQ(chooseAssetPack(here, {}), std::nullopt);
}

TEST(PackCandidates, InstalledTreeIsFoundFromTheBinaryFirstThenBesideIt) {
    const auto candidates = packCandidates("/opt/somewhere/bin/olvend");
    ASSERT_GE(candidates.size(), 2u);
    EXPECT_EQ(candidates[0], fs::path("/opt/somewhere/share/olvend"));
    // Then a pack unpacked beside the binary (the Windows zip).
    EXPECT_EQ(candidates[1], fs::path("/opt/somewhere/bin"));
    EXPECT_TRUE(contains(candidates, fs::path(OLVEND_TEST_INSTALLED_PACK)));
    EXPECT_FALSE(contains(candidates, fs::path(OLVEND_TEST_SOURCE_PACK)));
}

TEST(PackCandidates, DebiansGamesLayoutIsFoundFromTheBinaryFirst) {
    const auto games = packCandidates("/usr/games/olvend");
    ASSERT_FALSE(games.empty());
    EXPECT_EQ(games.front(), fs::path("/usr/share/games/olvend"));
    EXPECT_FALSE(contains(games, fs::path("/usr/share/olvend")));
    // Each layout only where its binary sits: a plain bin/ has no games pack.
    const auto plain = packCandidates("/opt/somewhere/bin/olvend");
    EXPECT_FALSE(contains(plain, fs::path("/opt/somewhere/share/games/olvend")));
    // Nor does a folder whose name merely ends like one.
    const auto other = packCandidates("/opt/minigames/olvend");
    EXPECT_FALSE(contains(other, fs::path("/opt/share/games/olvend")));
}

TEST(PackCandidates, TheSourcePackOnlyForABinaryInTheBuildTree) {
    const auto inTree = packCandidates(fs::path(OLVEND_TEST_BUILD_TREE) / "src" / "olvend");
    EXPECT_TRUE(contains(inTree, fs::path(OLVEND_TEST_SOURCE_PACK)));
    // A sibling whose name merely starts like the build tree is not inside it.
    const auto beside = packCandidates(fs::path(std::string(OLVEND_TEST_BUILD_TREE) + "-other") / "olvend");
    EXPECT_FALSE(contains(beside, fs::path(OLVEND_TEST_SOURCE_PACK)));
}

TEST(PackCandidates, NoBinaryPathStillHasTheInstalledPack) {
    const auto candidates = packCandidates(fs::path());
    ASSERT_EQ(candidates.size(), 1u);
    EXPECT_EQ(candidates.front(), fs::path(OLVEND_TEST_INSTALLED_PACK));
}
