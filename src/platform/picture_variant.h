// The picture of the pack a face draws for a path the game loads: a picture
// with words painted into it has a variant per language, img/CODE/NAME beside
// img/NAME, which the player of that language sees. The game loads
// img/NAME in every language, and its calls and traces stay the same; a
// pack without the variant (a player's own) draws img/NAME.
#pragma once

#include <string>

namespace platform {

// `path` itself, or its variant for the current language where the pack
// has one.
std::string pictureVariant(const char* path);

}  // namespace platform
