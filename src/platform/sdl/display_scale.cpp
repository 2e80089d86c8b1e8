#include "platform/sdl/display_scale.h"

#include <SDL.h>

namespace platform {

float windowScale([[maybe_unused]] int display) {
#ifdef _WIN32
    // Windows' "effective" DPI of the monitor: 96 at 100 %. Moved to a monitor
    // of another scale, the window is resized by Windows itself (per-monitor
    // v2), and the canvas follows the renderer's output as ever.
    float dpi = 0.0f;
    if (SDL_GetDisplayDPI(display, nullptr, &dpi, nullptr) == 0 && dpi > 0.0f) return dpi / 96.0f;
#endif
    return 1.0f;
}

}  // namespace platform
