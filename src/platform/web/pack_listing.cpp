/*
 * Splits a newline-separated list of paths into a set and installs an exact-match lookup in it
 * through setPackHas.
 */
#include "platform/web/pack_listing.h"

#include <string>
#include <string_view>
#include <unordered_set>

#include "platform/picture_variant.h"

namespace platform {
namespace {

std::unordered_set<std::string> listed;

bool inListing(const std::string& file) { return listed.contains(file); }

}  // namespace

void listPack(const char* files) {
    listed.clear();
    std::string_view rest = files != nullptr ? files : "";
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        if (!line.empty()) listed.emplace(line);
        // The last line may lack its newline: npos + 1 would wrap to 0, remove nothing and loop
        // forever.
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
    setPackHas(inListing);
}

}  // namespace platform
