#include "platform/web/frame_steps.h"

namespace platform {
namespace {

// An animation frame's timestamp wanders by a fraction of a millisecond
// around the display's beat. At 60 Hz the time owed sits right on a whole
// frame; without this slack, that wandering would turn steady single frames
// into a skipped one followed by a double. The slack is paid back from the
// next frame's time, so the long-run rate stays exactly 60.
constexpr double kSlackMs = 1.0;

}  // namespace

int FrameSteps::advance(double nowMs) {
    if (!started_) {
        started_ = true;
        lastMs_ = nowMs;
        owedMs_ = 0.0;
        return 1;
    }
    double elapsed = nowMs - lastMs_;
    lastMs_ = nowMs;
    if (elapsed < 0.0) elapsed = 0.0;  // a clock that stepped back runs nothing
    owedMs_ += elapsed;
    int frames = static_cast<int>((owedMs_ + kSlackMs) / kFrameMs);
    if (frames > kMaxCatchUp) {
        frames = kMaxCatchUp;
        owedMs_ = 0.0;
        return frames;
    }
    owedMs_ -= frames * kFrameMs;
    return frames;
}

}  // namespace platform
