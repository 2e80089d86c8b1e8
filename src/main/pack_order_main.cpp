// Prints the pack's files in the order the game first needs them, one
// "STAGE<TAB>PATH" a line, STAGE counting from 0 for the title's: the list
// the browser's site is assembled by (make-site.sh), written out of the
// game's own asset table so that the page's loader names no file of the
// game.
#include <cstdio>

#include "state/assets.h"

int main() {
    for (const PackFile& file : kPackOrder) std::printf("%d\t%s\n", static_cast<int>(file.stage), file.path);
    return 0;
}
