#include "platform/sdl/font_lookup.h"

#include <SDL.h>

#include <cstdio>

#include "language/translation.h"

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
    const bool english = language() == Language::English;
    const std::string system = english ? kSystemEnglishFontFile : kSystemFontFile;
    std::string bundled = english ? kBundledEnglishFontFile : kBundledFontFile;
    if (char* base = SDL_GetBasePath()) {
        bundled = base + bundled;
        SDL_free(base);
    }
    FontChoice choice;
    for (const std::string& candidate : {bundled, system}) {
        if (!candidate.empty() && readable(candidate)) {
            choice.file = candidate;
            return choice;
        }
    }
    choice.problem = "looked for " + bundled;
    if (!system.empty()) choice.problem += " and " + system;
    choice.wanted = bundled;
    return choice;
}

}  // namespace platform
