#include "platform/offscreen/deferred_canvas.h"

namespace platform {

void DeferredCanvas::draw(const Drawing& drawing) {
    // A clear, or an opaque copy over the whole picture, hides everything
    // kept before it.
    const SDL_Rect& at = drawing.where;
    const SDL_Rect whole = picture();
    const bool coversAll = (drawing.texture == nullptr || drawing.mode == SDL_BLENDMODE_NONE) && at.x <= 0 &&
                           at.y <= 0 && at.x + at.w >= whole.w && at.y + at.h >= whole.h;
    if (coversAll) count_ = 0;
    if (count_ == kept_.size()) flush();
    kept_[count_++] = drawing;
}

void DeferredCanvas::flush() {
    for (std::size_t i = 0; i < count_; ++i) run(kept_[i]);
    count_ = 0;
}

}  // namespace platform
