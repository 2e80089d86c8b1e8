// The game's entry point. Arguments are ignored.
#include "main/game_loop.h"
#include "platform/real_face.h"

int main() {
    return platform::runOnRealFace([] { return runGame().exitCode; });
}
