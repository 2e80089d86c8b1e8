// The offscreen output's canvas: every pixel there is the CPU's work, so
// drawings are kept in a short list until flush() (before a frame is shown
// or its pixels read), and whatever a later opaque drawing covers
// completely (the room drawn again under a message, say) is never drawn.
// Without it the room's message frame, which draws the room twice, took
// 1.75 times the bare loop's frame (make bench, "frame, offscreen, room
// message+prompt").
#pragma once

#include <array>
#include <cstddef>

#include "platform/sdl/canvas.h"

namespace platform {

class DeferredCanvas : public Canvas {
public:
    ~DeferredCanvas() override { discard(); }
    void flush() override;
    // Forgets the kept drawings, unshown (their textures are about to go).
    void discard() { count_ = 0; }

protected:
    void draw(const Drawing& drawing) override;

private:
    // More than a frame of this game draws; a fuller list is flushed early.
    std::array<Drawing, 32> kept_{};
    std::size_t count_ = 0;
};

}  // namespace platform
