/*
 * Writes one line on stderr and returns 1 without calling `game`.
 */
#include "platform/real_face.h"

#include <cstdio>

namespace platform {

int runOnRealFace(const std::function<int()>& game) {
    (void)game;
    std::fprintf(stderr, "olvend: the SDL2 window is not built yet; use olvend-replay\n");
    return 1;
}

}  // namespace platform
