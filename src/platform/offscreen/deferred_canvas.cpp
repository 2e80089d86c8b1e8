#include "platform/offscreen/deferred_canvas.h"

namespace platform {

void DeferredCanvas::draw(const Drawing& drawing) {
    // A clear, or an opaque copy over the whole of the frame or of the
    // picture on the output, hides everything kept before it (what goes into
    // the frame is only ever followed by the frame itself on the output),
    // but for the frame, which shows what was drawn into it.
    const SDL_Rect& at = drawing.where;
    const SDL_Rect whole = drawing.intoFrame ? frameRect() : SDL_Rect{0, 0, picture().w, picture().h};
    const bool coversAll = !ofTheFrame(drawing) && (drawing.texture == nullptr || drawing.mode == SDL_BLENDMODE_NONE) &&
                           at.x <= 0 && at.y <= 0 && at.x + at.w >= whole.w && at.y + at.h >= whole.h;
    if (coversAll) count_ = 0;
    if (count_ == kept_.size()) flush();
    kept_[count_++] = drawing;
}

void DeferredCanvas::flush() {
    for (std::size_t i = 0; i < count_; ++i) run(kept_[i]);
    count_ = 0;
}

}  // namespace platform
