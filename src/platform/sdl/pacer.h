// Holds the frame loop at 60 frames per second, whatever the display does.
//
// Vsync is asked for but not trusted: under Xvfb and the dummy drivers the
// renderer claims it and does not wait, and a 144 Hz display would run the
// game 2.4 times too fast. So the pacer finds out on the game's own first
// frames (the probe), never on blank frames of its own before the title,
// which the player would wait through. While it probes, each present waits
// for the timer's slot, a fixed schedule of 1/60 s (the bulk slept, the last
// moment spun for precision), and never comes sooner than 0.9 of a slot after
// the previous present returned: whatever the display does, no frame comes
// early. Every other slot is taken a little early on purpose. A present that
// waits for a 60 Hz retrace still returns on the retrace, one slot after the
// last; one that does not wait returns when it was called, a little off the
// slot. So a steady 1/60 s between returns, early slots or not, is a 60 Hz
// vsync, and the pacer keeps it and stops waiting itself; anything else, and
// it turns vsync off and stays on the timer. On vsync it keeps checking, and
// moves to the timer if the retrace stops being 60 Hz. Every duration in the
// game is a frame count, so this is what keeps them right.
#pragma once

#include <cstddef>
#include <vector>

namespace platform {

// Where the pacer gets its time from; the tests give it a simulated one.
class FrameClock {
public:
    virtual ~FrameClock() = default;
    virtual double nowMs() = 0;
    virtual void sleepMs(double ms) = 0;  // may sleep less or more; the pacer checks
};

// The real clock: SDL's performance counter and SDL_Delay.
class SdlClock : public FrameClock {
public:
    SdlClock();
    double nowMs() override;
    void sleepMs(double ms) override;

private:
    double msPerTick_;
};

class FramePacer {
public:
    enum class Mode { Probing, Vsync, Timer };

    static constexpr double kPeriodMs = 1000.0 / 60.0;
    static constexpr int kWarmupFrames = 3;  // window mapping, first uploads: not judged
    static constexpr int kProbeFrames = 30;  // judged before deciding
    // How early the probe takes every other slot, and how close to one slot
    // the interval between returns must then be for the present to have
    // waited for a 60 Hz retrace. Small enough that the early slots stay
    // well within the 0.9-slot floor.
    static constexpr double kProbeShiftMs = 0.8;
    static constexpr int kCheckFrames = 120;  // vsync is re-checked over windows this long

    // `vsync`: whether the renderer was made with vsync. Without it the
    // pacer starts on the timer.
    FramePacer(FrameClock& clock, bool vsync);

    // Around every present. beforePresent waits for the frame's slot on the
    // timer and while probing. afterPresent measures, and returns true
    // exactly once: when the face must turn vsync off because the timer
    // takes over.
    void beforePresent();
    bool afterPresent();

    // After a pause in which no frame passed (the window in the background):
    // the schedule starts again from the next present, with no catching up.
    void resync();

    Mode mode() const { return mode_; }
    bool probing() const { return mode_ == Mode::Probing; }
    // Present-to-present intervals in ms of the game's frames, from the
    // first (pauses excluded); for measuring.
    const std::vector<double>& intervals() const { return intervals_; }

private:
    bool inBand(double interval) const;
    void waitUntil(double deadline);
    bool judgeProbe(double interval);
    bool decide(bool vsyncHolds);

    FrameClock& clock_;
    Mode mode_;
    bool haveReturn_ = false;
    double lastReturn_ = 0.0;  // when the last present returned
    bool havePrevious_ = false;
    double previous_ = 0.0;  // when the last frame's pacing ended
    bool haveDeadline_ = false;
    double deadline_ = 0.0;  // the timer's next slot
    int warmedUp_ = 0;       // warm-up frames seen
    bool early_ = false;     // this probe frame takes its slot early
    int measured_ = 0;       // frames seen while probing or checking
    int goodFrames_ = 0;     // of those, the ones at a 60 Hz interval
    std::vector<double> intervals_;
};

struct PacingFigures {
    std::size_t frames = 0;  // intervals measured
    double fps = 0.0;
    double p50 = 0.0, p99 = 0.0, worst = 0.0;  // interval, ms
};

PacingFigures pacingFigures(const std::vector<double>& intervals);

}  // namespace platform
