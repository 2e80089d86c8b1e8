#include "platform/sdl/pacer.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace platform {
namespace {

// The last part of a wait is spun rather than slept: a sleep may return a
// little late (tens of microseconds on an idle Linux machine, more under
// load). Kept short, since every millisecond spun is a millisecond of CPU
// burnt each frame.
constexpr double kSpinMs = 0.3;
// Fallen further behind than this, the timer gives up the missed slots.
constexpr double kMaxLagMs = 2 * FramePacer::kPeriodMs;
constexpr std::size_t kMaxIntervals = 1 << 17;

}  // namespace

SdlClock::SdlClock() : msPerTick_(1000.0 / static_cast<double>(SDL_GetPerformanceFrequency())) {}

double SdlClock::nowMs() { return static_cast<double>(SDL_GetPerformanceCounter()) * msPerTick_; }

void SdlClock::sleepMs(double ms) {
    // Not SDL_Delay: it sleeps whole milliseconds, which left up to a
    // millisecond more to spin.
    if (ms > 0.0) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms));
}

FramePacer::FramePacer(FrameClock& clock, bool vsync) : clock_(clock), mode_(vsync ? Mode::Probing : Mode::Timer) {
    intervals_.reserve(kMaxIntervals);
}

bool FramePacer::inBand(double interval) const { return interval > kPeriodMs * 0.9 && interval < kPeriodMs * 1.1; }

void FramePacer::waitUntil(double deadline) {
    const double left = deadline - clock_.nowMs();
    if (left > kSpinMs) clock_.sleepMs(left - kSpinMs);
    while (clock_.nowMs() < deadline) {
    }
}

void FramePacer::beforePresent() {
    if (mode_ == Mode::Vsync) return;
    const double now = clock_.nowMs();
    if (!haveDeadline_ || now > deadline_ + kMaxLagMs) {
        deadline_ = now;
        haveDeadline_ = true;
    }
    double at = deadline_;
    if (mode_ == Mode::Probing) {
        if (early_) at -= kProbeShiftMs;
        // Whatever the display does with the present, this frame cannot come
        // sooner than 0.9 of a slot after the last one.
        if (haveReturn_) at = std::max(at, lastReturn_ + kPeriodMs * 0.9);
    }
    waitUntil(at);
}

bool FramePacer::afterPresent() {
    const double now = clock_.nowMs();
    const bool haveInterval = haveReturn_;
    const double sinceReturn = now - lastReturn_;
    if (haveInterval && intervals_.size() < kMaxIntervals) intervals_.push_back(sinceReturn);
    haveReturn_ = true;
    lastReturn_ = now;

    if (mode_ == Mode::Timer) {
        deadline_ += kPeriodMs;
        return false;
    }
    if (mode_ == Mode::Probing) return judgeProbe(haveInterval ? sinceReturn : -1.0);

    // On vsync. Judged: from the end of the previous frame's pacing to this
    // present's return, the time vsync made the present wait included.
    const bool measured = havePrevious_;
    const double interval = now - previous_;
    havePrevious_ = true;
    previous_ = now;
    if (measured) {
        ++measured_;
        if (inBand(interval)) ++goodFrames_;
        // On vsync that stopped holding (the window moved to a faster
        // display), never let the game run fast while it is found out.
        if (interval < kPeriodMs * 0.9) {
            waitUntil(now - interval + kPeriodMs);
            previous_ = clock_.nowMs();
        }
    }
    const int needed = kCheckFrames * 4 / 5;
    const bool cannotHold = measured_ - goodFrames_ > kCheckFrames - needed;
    if (measured_ < kCheckFrames && !cannotHold) return false;
    return decide(goodFrames_ >= needed);
}

// `interval`: since the previous present returned, or negative when there is
// no previous one (the first frame, or the first after a pause).
bool FramePacer::judgeProbe(double interval) {
    if (haveDeadline_) deadline_ += kPeriodMs;
    early_ = !early_;
    if (interval < 0.0) return false;
    if (interval > kPeriodMs * 1.5) {
        // A retrace was missed, or the frame stalled: the schedule starts
        // again from here, a little ahead of where a retrace would come, so
        // that a slot does not keep falling just past one.
        deadline_ = lastReturn_ + kPeriodMs - kProbeShiftMs;
    }
    if (warmedUp_ < kWarmupFrames) {
        ++warmedUp_;
        return false;
    }
    ++measured_;
    if (std::abs(interval - kPeriodMs) < kProbeShiftMs / 2) ++goodFrames_;
    const int needed = kProbeFrames * 4 / 5;
    // Decided as soon as the outcome is certain: where vsync does not wait
    // (Xvfb) that is after a handful of frames instead of a window's worth.
    const bool cannotHold = measured_ - goodFrames_ > kProbeFrames - needed;
    if (measured_ < kProbeFrames && !cannotHold) return false;
    return decide(goodFrames_ >= needed);
}

bool FramePacer::decide(bool vsyncHolds) {
    const bool probing = mode_ == Mode::Probing;
    measured_ = 0;
    goodFrames_ = 0;
    if (vsyncHolds) {
        mode_ = Mode::Vsync;
        if (probing) {
            havePrevious_ = true;
            previous_ = lastReturn_;
        }
        return false;
    }
    mode_ = Mode::Timer;
    if (probing) {
        // The next slot of the schedule, unless that would come early (the
        // probe fell behind it on a slower or faster retrace).
        if (!haveDeadline_ || deadline_ < lastReturn_ + kPeriodMs * 0.9) deadline_ = lastReturn_ + kPeriodMs;
    } else {
        deadline_ = previous_ + kPeriodMs;
    }
    haveDeadline_ = true;
    return true;
}

void FramePacer::resync() {
    havePrevious_ = false;
    haveReturn_ = false;
    haveDeadline_ = false;
    if (mode_ == Mode::Vsync) {
        measured_ = 0;
        goodFrames_ = 0;
    }
}

PacingFigures pacingFigures(const std::vector<double>& intervals) {
    PacingFigures figures;
    figures.frames = intervals.size();
    if (intervals.empty()) return figures;
    std::vector<double> sorted = intervals;
    std::sort(sorted.begin(), sorted.end());
    double total = 0.0;
    for (double interval : intervals) total += interval;
    const auto at = [&](double q) {
        const auto index = static_cast<std::size_t>(std::ceil(q * static_cast<double>(sorted.size()))) - 1;
        return sorted[std::min(index, sorted.size() - 1)];
    };
    figures.fps = total > 0.0 ? 1000.0 * static_cast<double>(intervals.size()) / total : 0.0;
    figures.p50 = at(0.50);
    figures.p99 = at(0.99);
    figures.worst = sorted.back();
    return figures;
}

}  // namespace platform
