// The game's frame clock, the same on every face that shows frames in real
// time: one game frame per 1/60 s whatever the display's refresh rate,
// counted from timestamps the face hands it (the browser's animation
// frames; the desktop's clock once a frame is on the screen). Every
// duration in the game is a frame count, so this is what keeps them right.
#pragma once

namespace platform {

class FrameSteps {
public:
    static constexpr double kFrameMs = 1000.0 / 60.0;
    // At most this many frames at one timestamp: behind by more (a busy
    // machine, a browser painting slowly), the game slows down instead of
    // running a burst of frames the player cannot see. Four keep the game
    // at full speed down to 15 animation frames a second (a browser that
    // composites a large page in software).
    static constexpr int kMaxCatchUp = 4;
    // A gap longer than this is no slow display (the slowest engine gives
    // ten animation frames a second) but a stall: the process stopped or
    // suspended, a debugger, a tab brought back. One frame runs, and the
    // time is forgotten.
    static constexpr double kStallMs = 250.0;

    // The game frames due at `nowMs`. The first call after construction or
    // reset() runs one frame at once and starts counting from there.
    int advance(double nowMs);
    // How long after `nowMs` the next frame falls due (0 when one is due).
    double untilNextMs(double nowMs) const;
    // Forgets the time passed, as after a hold: the next call runs one
    // frame and no catch-up.
    void reset() { started_ = false; }

private:
    bool started_ = false;
    double lastMs_ = 0.0;
    double owedMs_ = 0.0;  // real time not yet turned into frames
};

}  // namespace platform
