#include "platform/frame_steps.h"

#include <algorithm>

namespace platform {
namespace {

// A timestamp wanders by a fraction of a millisecond around the display's
// beat. At 60 Hz the time owed sits right on a whole frame; without this
// slack, that wandering would turn steady single frames into a skipped one
// followed by a double. The slack is paid back from the next frame's time,
// so the long-run rate stays exactly 60.
constexpr double kSlackMs = 1.0;

}  // namespace

int FrameSteps::advance(double nowMs) {
    const double elapsed = nowMs - lastMs_;
    if (!started_ || elapsed > kStallMs) {
        started_ = true;
        lastMs_ = nowMs;
        owedMs_ = 0.0;
        return 1;
    }
    lastMs_ = nowMs;
    owedMs_ += std::max(elapsed, 0.0);  // a clock that stepped back runs nothing
    const int frames = static_cast<int>((owedMs_ + kSlackMs) / kFrameMs);
    if (frames > kMaxCatchUp) {
        owedMs_ = 0.0;
        return kMaxCatchUp;
    }
    owedMs_ -= frames * kFrameMs;
    return frames;
}

double FrameSteps::untilNextMs(double nowMs) const {
    if (!started_) return 0.0;
    return std::max(kFrameMs - owedMs_ - (nowMs - lastMs_), 0.0);
}

}  // namespace platform
