// The picture of the pack a face draws for a path the game loads. The game
// loads img/NAME in every language and at every size, and its calls and
// traces stay the same; below it:
// - a picture with words painted into it has a variant per language,
//   img/CODE/NAME beside img/NAME, which the player of that language sees;
// - every picture comes at more densities (img@2x/NAME, img@3x/NAME, and
//   their language variants), painted at two and three times the pixels,
//   which a larger output draws in the same rectangles.
// A pack without a variant or a density (a player's own) draws img/NAME.
#pragma once

#include <string>

#include "platform/shared_constants.h"

namespace platform {

// Whether the pack has `file`: by default a look in the file system; a
// face whose pack is a listing (the page's site) hands in its own.
using PackHas = bool (*)(const std::string& file);
void setPackHas(PackHas has);

// `path` itself, or its variant for the current language where the pack
// has one.
std::string pictureVariant(const char* path);

// The density of the set drawn at `scale` output pixels per game pixel:
// the smallest the pack is painted at that is at least as large, else the
// largest (PICTURE_DENSITY_MOST).
int densityForScale(double scale);

// `path` (img/NAME or img/CODE/NAME) in the set of `density`
// (img@2x/NAME...); `path` itself at density 1 or outside img/.
std::string inDensity(const std::string& path, int density);

// Whether the file `dense` is the picture `plain` in the set of `density`:
// exactly that many times its size each way. A denser file of any other
// size is no copy of it (the game's sizes are img/'s), and is not drawn.
bool atItsDensity(const std::string& plain, const std::string& dense, int density);

// The file of picture `path` in the set of `density`: its language's
// variant's there (a PNG of it may be NAME.webp: the site keeps a denser
// PNG with alpha as a lossless WebP where that is smaller), or "" where
// the pack has none that dense; at density 1 pictureVariant's.
std::string pictureFile(const char* path, int density);

}  // namespace platform
