#include "platform/sdl/asset_pack.h"

#include <SDL.h>

#include <string>
#include <system_error>

#include "platform/problems.h"

// Set by the build; the defaults only keep a stray compile working.
#ifndef OLVEND_PLAIN_BINDIR
#define OLVEND_PLAIN_BINDIR "bin"
#endif
#ifndef OLVEND_PLAIN_PACKDIR
#define OLVEND_PLAIN_PACKDIR "share/olvend"
#endif
#ifndef OLVEND_GAMES_BINDIR
#define OLVEND_GAMES_BINDIR "games"
#endif
#ifndef OLVEND_GAMES_PACKDIR
#define OLVEND_GAMES_PACKDIR "share/games/olvend"
#endif
#ifndef OLVEND_INSTALLED_PACK
#define OLVEND_INSTALLED_PACK "/usr/local/share/olvend"
#endif
#ifndef OLVEND_BUILD_TREE
#define OLVEND_BUILD_TREE ""
#endif
#ifndef OLVEND_SOURCE_PACK
#define OLVEND_SOURCE_PACK ""
#endif

namespace platform {
namespace fs = std::filesystem;

namespace {

bool isDirectory(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

// True when `path` lies inside `tree` (both made absolute and normal first).
bool inside(const fs::path& path, const fs::path& tree) {
    if (tree.empty()) return false;
    std::error_code error;
    const fs::path a = fs::weakly_canonical(path, error);
    if (error) return false;
    const fs::path b = fs::weakly_canonical(tree, error);
    if (error) return false;
    const fs::path relative = a.lexically_relative(b);
    return !relative.empty() && *relative.begin() != "..";
}

// Where an installed binary and its pack sit, relative to the prefix.
struct Layout {
    const char* binDir;
    const char* packDir;
};

// The plain layout of `cmake --install` (PREFIX/bin/olvend reads
// PREFIX/share/olvend) and Debian's games layout of the package
// (/usr/games/olvend reads /usr/share/games/olvend).
constexpr Layout kLayouts[] = {
    {OLVEND_PLAIN_BINDIR, OLVEND_PLAIN_PACKDIR},
    {OLVEND_GAMES_BINDIR, OLVEND_GAMES_PACKDIR},
};

// True when the folder `binDir` holds the binary, that is when the last
// parts of its directory are exactly `layoutBinDir` ("bin", "games"...).
bool sitsIn(const fs::path& binDir, const fs::path& layoutBinDir) {
    auto have = binDir.end();
    auto want = layoutBinDir.end();
    while (want != layoutBinDir.begin()) {
        if (have == binDir.begin() || *--have != *--want) return false;
    }
    return true;
}

// The running binary, as the system knows it (on Linux the kernel's link
// /proc/self/exe, on Windows the module's file name): not something a
// caller can redirect through the environment. SDL asks for it the same way
// on every platform, without being started.
fs::path runningBinary() {
    char* base = SDL_GetBasePath();
    if (base == nullptr) return {};
    // UTF-8 on every platform; std::filesystem takes it as such from char8_t.
    const std::string folder = base;
    SDL_free(base);
    return fs::path(std::u8string(folder.begin(), folder.end())) / "olvend";
}

}  // namespace

bool holdsAssets(const fs::path& dir) { return isDirectory(dir / "img") || isDirectory(dir / "mp3"); }

std::vector<fs::path> packCandidates(const fs::path& executable) {
    std::vector<fs::path> candidates;
    const fs::path binDir = executable.parent_path().lexically_normal();
    for (const Layout& layout : kLayouts) {
        const fs::path layoutBin = fs::path(layout.binDir).lexically_normal();
        const fs::path layoutPack = layout.packDir;
        if (executable.empty() || layoutBin.is_absolute() || layoutPack.is_absolute()) continue;
        if (!sitsIn(binDir, layoutBin)) continue;
        const fs::path up = layoutPack.lexically_relative(layoutBin);
        if (!up.empty()) candidates.push_back((binDir / up).lexically_normal());
    }
    // A pack unpacked beside the binary (the Windows zip).
    if (!executable.empty()) candidates.push_back(executable.parent_path());
    candidates.emplace_back(OLVEND_INSTALLED_PACK);
    if (!executable.empty() && inside(executable, OLVEND_BUILD_TREE) && fs::path(OLVEND_SOURCE_PACK) != fs::path()) {
        candidates.emplace_back(OLVEND_SOURCE_PACK);
    }
    return candidates;
}

std::optional<fs::path> chooseAssetPack(const fs::path& current, const std::vector<fs::path>& candidates) {
    if (holdsAssets(current)) return std::nullopt;
    for (const fs::path& candidate : candidates) {
        if (holdsAssets(candidate)) return candidate;
    }
    return std::nullopt;
}

void enterAssetPack() {
    std::error_code error;
    const fs::path current = fs::current_path(error);
    if (error) return;  // nowhere to look from; the game reports each missing file
    const std::vector<fs::path> candidates = packCandidates(runningBinary());
    if (holdsAssets(current)) return;
    const std::optional<fs::path> pack = chooseAssetPack(current, candidates);
    if (!pack) {
        std::string looked;
        for (const fs::path& candidate : candidates) looked += (looked.empty() ? "" : ", ") + candidate.string();
        reportProblem("no \"img\" or \"mp3\" folder here and no installed pack (looked in " + looked +
                      "); pictures and music will be missing");
        return;
    }
    fs::current_path(*pack, error);
    if (error) {
        reportProblem("cannot enter the pack " + pack->string() + ": " + error.message());
    }
}

}  // namespace platform
