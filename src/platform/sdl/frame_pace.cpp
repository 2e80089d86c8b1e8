/*
 * Turns clock readings into a count of frames due, which waitForTurn() uses up one per call and
 * shown() sets afresh once a frame is on the screen. The caller runs waitForTurn() for each frame
 * and shown() only after it returned true. shown() also records the gaps between frames, which
 * pacingFigures() reduces to a rate and percentiles.
 */
#include "platform/sdl/frame_pace.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace platform {
namespace {

// About 36 minutes at 60 frames per second. The constructor reserves it all, so recording never
// reallocates mid-game; later intervals are dropped.
constexpr std::size_t kMaxIntervals = 1 << 17;

}  // namespace

SdlTime::SdlTime() : msPerTick_(1000.0 / static_cast<double>(SDL_GetPerformanceFrequency())) {}

double SdlTime::nowMs() { return static_cast<double>(SDL_GetPerformanceCounter()) * msPerTick_; }

void SdlTime::sleepMs(double ms) {
    // Not SDL_Delay: it sleeps whole milliseconds.
    if (ms > 0.0) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms));
}

FramePace::FramePace(TimeSource& time) : time_(time) { intervals_.reserve(kMaxIntervals); }

bool FramePace::waitForTurn() {
    while (due_ == 0) {
        const double now = time_.nowMs();
        due_ = steps_.advance(now);
        if (due_ == 0) time_.sleepMs(steps_.untilNextMs(now));
    }
    // With due_ at 3, two calls return false and the third true, leaving 0.
    return --due_ == 0;
}

void FramePace::shown() {
    const double now = time_.nowMs();
    if (haveShown_ && intervals_.size() < kMaxIntervals) intervals_.push_back(now - lastShown_);
    haveShown_ = true;
    lastShown_ = now;
    // Where the present waited for the display, the next frame is due now.
    due_ = steps_.advance(now);
}

void FramePace::resync() {
    steps_.reset();
    due_ = 0;
    // Keeps the pause from being recorded as an interval.
    haveShown_ = false;
}

PacingFigures pacingFigures(const std::vector<double>& intervals) {
    PacingFigures figures;
    figures.frames = intervals.size();
    if (intervals.empty()) return figures;
    std::vector<double> sorted = intervals;
    std::sort(sorted.begin(), sorted.end());
    double total = 0.0;
    for (double interval : intervals) total += interval;
    // Nearest rank: of 10 intervals, 0.50 picks index 4 and 0.99 index 9, the largest.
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
