// Holds the window's frame loop at 60 frames per second, whatever the
// display does, by the game's frame clock (frame_steps.h) read once a frame
// is on the screen. Where the present waits for a 60 Hz display's retrace,
// a frame is due each time it returns and nothing else waits. Where it
// does not wait (Xvfb and the dummy drivers claim vsync and do not; a still
// screen is not presented at all), or waits for a faster display, the loop
// sleeps until the next frame is due, before that frame is shown. On a
// slower display, or after a slow frame, the frames due run at once and
// only the last is shown, as in the browser; after a stall, one.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/frame_steps.h"

namespace platform {

// Where the pace gets its time from; the tests give it a simulated one.
class TimeSource {
public:
    virtual ~TimeSource() = default;
    virtual double nowMs() = 0;
    virtual void sleepMs(double ms) = 0;  // may sleep less or more; the pace checks
};

// The real one: SDL's performance counter and the thread's sleep.
class SdlTime : public TimeSource {
public:
    SdlTime();
    double nowMs() override;
    void sleepMs(double ms) override;

private:
    double msPerTick_;
};

class FramePace {
public:
    explicit FramePace(TimeSource& time);

    // Before the frame is shown: waits until it is due. False when another
    // frame is due at once after it: this one is then not shown.
    bool waitForTurn();
    // Once the frame is on the screen (presented, or left as it was on a
    // still screen).
    void shown();
    // After a pause in which no frame passed (the window in the background):
    // the clock starts again from the next frame, with no catching up.
    void resync();

    // The intervals in ms between frames shown, from the first (pauses
    // excluded); for measuring.
    const std::vector<double>& intervals() const { return intervals_; }

private:
    TimeSource& time_;
    FrameSteps steps_;
    int due_ = 0;  // frames due, this one included
    bool haveShown_ = false;
    double lastShown_ = 0.0;
    std::vector<double> intervals_;
};

struct PacingFigures {
    std::size_t frames = 0;  // intervals measured
    double fps = 0.0;
    double p50 = 0.0, p99 = 0.0, worst = 0.0;  // interval, ms
};

PacingFigures pacingFigures(const std::vector<double>& intervals);

}  // namespace platform
