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
    const lang::Font& font = *lang::current().font;
    std::string bundled = std::string(kBundledFontFolder) + font.shipped + ".ttf";
    if (char* base = SDL_GetBasePath()) {
        bundled = base + bundled;
        SDL_free(base);
    }
#ifdef _WIN32
    const std::string system;  // no Debian paths to try, nor to name
#else
    const std::string system = font.file;
#endif
    FontChoice choice;
    // The shipped subset holds one face; the system's file may hold several.
    if (readable(bundled)) {
        choice.file = bundled;
        return choice;
    }
    if (!system.empty() && readable(system)) {
        choice.file = system;
        choice.index = font.index;
        return choice;
    }
    choice.problem = "looked for " + bundled;
    if (!system.empty()) choice.problem += " and " + system;
    choice.wanted = bundled;
    return choice;
}

}  // namespace platform
