#include "platform/sdl/font_lookup.h"

#include <SDL.h>

#include <cstdio>

namespace platform {
namespace {

bool readable(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    std::fclose(file);
    return true;
}

}  // namespace

FontChoice findGameFont() {
    std::string bundled = kBundledFontFile;
    if (char* base = SDL_GetBasePath()) {
        bundled = base + bundled;
        SDL_free(base);
    }
    FontChoice choice;
    for (const std::string& candidate : {bundled, std::string(kSystemFontFile)}) {
        if (readable(candidate)) {
            choice.file = candidate;
            return choice;
        }
    }
    choice.problem = "looked for " + bundled + " and " + kSystemFontFile;
    return choice;
}

}  // namespace platform
