/*
 * Carries a tick function through emscripten's user-data pointer into its animation frame loop.
 */
#include "platform/web/animation_frames.h"

#include <emscripten/html5.h>

namespace platform {
namespace {

EM_BOOL frame(double now, void* tick) { return reinterpret_cast<bool (*)(double)>(tick)(now) ? EM_TRUE : EM_FALSE; }

}  // namespace

void onAnimationFrames(bool (*tick)(double now)) {
    // Returns at once; the ticks come later.
    emscripten_request_animation_frame_loop(frame, reinterpret_cast<void*>(tick));
}

}  // namespace platform
