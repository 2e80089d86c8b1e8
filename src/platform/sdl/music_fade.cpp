/*
 * Scales the mixed samples by a gain that moves one step per sample frame. fadeOut() publishes a
 * numbered request; apply() follows its lowest bit and, once the gain is zero, stores that number
 * in silentAt_, which silent() compares with the latest request. Until setFormat() gives a channel
 * count, apply() returns at once.
 */
#include "platform/sdl/music_fade.h"

namespace platform {

void MusicFade::setFormat(int frequency, int channels) {
    const int frames = frequency * kFadeMilliseconds / 1000;
    step_.store(frames > 0 ? 1.0f / static_cast<float>(frames) : 1.0f, std::memory_order_relaxed);
    // Stored after step_ and with release, so an apply() that sees the new channel count also sees
    // its step.
    channels_.store(channels > 0 ? channels : 0, std::memory_order_release);
}

void MusicFade::fadeOut(bool out) {
    // The count rises even when the direction repeats: from 0, out, in, out gives 3, 4, 7, so
    // silence reached for 3 never answers for 7.
    const unsigned count = request_.load(std::memory_order_relaxed) / 2 + 1;
    request_.store(count * 2 + (out ? 1u : 0u), std::memory_order_release);
}

bool MusicFade::silent() const {
    const unsigned request = request_.load(std::memory_order_acquire);
    if ((request & 1u) == 0) return false;
    // Nothing is being mixed through this fade: nothing to wait for.
    if (channels_.load(std::memory_order_acquire) == 0) return true;
    return silentAt_.load(std::memory_order_acquire) == request;
}

void MusicFade::apply(Uint8* stream, int bytes) {
    const int channels = channels_.load(std::memory_order_acquire);
    if (channels == 0) return;
    const unsigned request = request_.load(std::memory_order_acquire);
    const float target = (request & 1u) != 0 ? 0.0f : 1.0f;
    if (target == 1.0f && gain_ == 1.0f) return;  // the usual case: nothing to do
    const float step = step_.load(std::memory_order_relaxed);
    auto* samples = reinterpret_cast<Sint16*>(stream);
    const int frames = bytes / static_cast<int>(sizeof(Sint16)) / channels;
    for (int frame = 0; frame < frames; ++frame) {
        if (gain_ < target) {
            // Clamped to land exactly on the target, which the equality tests on gain_ rely on.
            gain_ = gain_ + step < target ? gain_ + step : target;
        } else if (gain_ > target) {
            gain_ = gain_ - step > target ? gain_ - step : target;
        }
        if (gain_ == 1.0f) continue;
        Sint16* sample = samples + frame * channels;
        for (int c = 0; c < channels; ++c) sample[c] = static_cast<Sint16>(static_cast<float>(sample[c]) * gain_);
    }
    if (target == 0.0f && gain_ == 0.0f) silentAt_.store(request, std::memory_order_release);
}

}  // namespace platform
