// A short fade on the mixed sound, so that music never stops or starts
// mid-waveform (a click): the audio thread ramps a gain towards 0 or 1 over
// kFadeMilliseconds, the game's thread says which and learns when silence is
// reached. It blocks neither: the game thread only writes and reads atomics.
#pragma once

#include <SDL.h>

#include <atomic>

#include "platform/shared_constants.h"

namespace platform {

class MusicFade {
public:
    static constexpr int kFadeMilliseconds = MUSIC_FADE_MS;

    // The device's sample rate and channel count; until set, apply() leaves
    // the sound as it is and silence counts as reached at once.
    void setFormat(int frequency, int channels);

    // From silence: the next rise starts at 0. Only while nothing applies
    // the fade (before the device's mixing is handed to apply()).
    void startSilent() { gain_ = 0.0f; }

    // On the game's thread: towards silence (true) or full sound (false).
    void fadeOut(bool out);
    // Whether the last fadeOut(true) has reached silence: every sample the
    // audio thread has given out since is silent.
    bool silent() const;

    // On the audio thread: applies the gain to interleaved signed 16-bit
    // samples, `bytes` long.
    void apply(Uint8* stream, int bytes);

private:
    // Each fadeOut makes a new request: its count times two, plus 1 for out.
    std::atomic<unsigned> request_{0};
    std::atomic<unsigned> silentAt_{~0u};  // the request whose silence was reached
    std::atomic<int> channels_{0};
    std::atomic<float> step_{1.0f};  // gain change per sample frame
    float gain_ = 1.0f;              // the audio thread's own
};

}  // namespace platform
