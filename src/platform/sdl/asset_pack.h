// Where the game's pictures and music are found.
//
// The game opens "img/..." and "mp3/..." relative to the current directory.
// Started from a directory holding neither folder (from a desktop menu, or
// from anywhere once installed), it would find nothing there, so the process
// moves into the default pack before the game starts. A player's own "img"
// or "mp3" in the current directory always wins.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace platform {

// True when `dir` holds an "img" or an "mp3" folder.
bool holdsAssets(const std::filesystem::path& dir);

// The places a default pack may be, best first, for a binary at `executable`:
//   - the installed pack relative to the binary, in the layout the binary
//     sits in: PREFIX/bin/olvend reads PREFIX/share/olvend (`cmake
//     --install`), PREFIX/games/olvend reads PREFIX/share/games/olvend (the
//     Debian package); so an installed tree can be moved as a whole;
//   - the binary's own folder, as unpacked from the Windows zip;
//   - the installed pack at the prefix the game was built for;
//   - in the build tree only, the source tree's pack.
// Only fixed, compiled-in paths and the binary's own location are used;
// nothing from the environment.
std::vector<std::filesystem::path> packCandidates(const std::filesystem::path& executable);

// The directory to run in: nothing when the current directory holds assets
// (or when no pack is found anywhere), else the first candidate holding an
// "img" or an "mp3" folder: a pack that lost its pictures still plays its
// music.
std::optional<std::filesystem::path> chooseAssetPack(const std::filesystem::path& current,
                                                     const std::vector<std::filesystem::path>& candidates);

// Moves the process into the default pack when the current directory has
// none. Silent when the current directory is used or a pack is found; one
// line on stderr when the game will run without its pictures and music.
void enterAssetPack();

}  // namespace platform
