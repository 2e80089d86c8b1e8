// Prints the pictures of the pack's denser sets that the browser's site
// takes, one "PATH<TAB>ALPHA" a line (ALPHA 1 where the file has alpha of
// its own), for make-site.sh: a denser file counts only at exactly its
// density times img/'s picture's size, the desktop's rule too
// (atItsDensity); any other is named on stderr and left out.
//
//   olvend_site_sets ASSETS
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/image_header.h"
#include "platform/picture_variant.h"
#include "platform/shared_constants.h"

namespace fs = std::filesystem;

namespace {

std::string utf8(const fs::path& path) {
    const std::u8string text = path.generic_u8string();
    return std::string(text.begin(), text.end());
}

// The files under `folder`, as paths relative to it, in byte order.
std::vector<std::string> filesUnder(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file(error)) names.push_back(utf8(it->path().lexically_relative(folder)));
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: olvend_site_sets ASSETS\n");
        return 2;
    }
    const std::string assets = argv[1];
    for (int density = 2; density <= PICTURE_DENSITY_MOST; ++density) {
        const std::string set = "img@" + std::to_string(density) + "x";
        for (const std::string& name : filesUnder(fs::path(assets) / set)) {
            const std::string plain = assets + "/img/" + name;
            const std::string dense = assets + "/" + set + "/" + name;
            platform::ImageHeader header;
            if (!fs::is_regular_file(plain)) {
                std::fprintf(stderr, "%s/%s has no img/%s; left out\n", set.c_str(), name.c_str(), name.c_str());
            } else if (!platform::atItsDensity(plain, dense, density) ||
                       !platform::imageHeaderFromFile(dense.c_str(), header)) {
                std::fprintf(stderr, "%s/%s is not %d times img/%s; left out\n", set.c_str(), name.c_str(), density,
                             name.c_str());
            } else {
                std::printf("%s/%s\t%d\n", set.c_str(), name.c_str(), header.alpha ? 1 : 0);
            }
        }
    }
    return 0;
}
