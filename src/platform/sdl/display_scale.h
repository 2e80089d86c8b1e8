// How much bigger than the game's 800x600 its window opens: the display's
// scale on Windows, 1 elsewhere.
#pragma once

namespace platform {

// Windows' display scaling for `display` (1.5 at 150 %), where the program
// declares itself per-monitor DPI aware (its manifest) and so is given the
// display's real pixels; 1 where the scale cannot be had. Linux keeps its
// window at the game's size: 1.
float windowScale(int display);

}  // namespace platform
