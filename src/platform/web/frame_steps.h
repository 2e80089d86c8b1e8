// Game frames from the browser's animation frames: one game frame per 1/60 s
// of real time whatever the display's refresh rate, counted from the
// timestamps requestAnimationFrame hands its callback.
#pragma once

namespace platform {

class FrameSteps {
public:
    static constexpr double kFrameMs = 1000.0 / 60.0;
    // At most this many frames in one animation frame: after a stall (a
    // busy machine, a throttled page) the game slows down instead of
    // running a burst of frames the player cannot see. Four keep the game
    // at full speed down to 15 animation frames a second (a browser that
    // composites a large page in software).
    static constexpr int kMaxCatchUp = 4;

    // The game frames due at `nowMs`. The first call after construction or
    // reset() runs one frame at once and starts counting from there.
    int advance(double nowMs);
    // Forgets the time passed, as after the page was held: the next call
    // runs one frame and no catch-up.
    void reset() { started_ = false; }

private:
    bool started_ = false;
    double lastMs_ = 0.0;
    double owedMs_ = 0.0;  // real time not yet turned into frames
};

}  // namespace platform
