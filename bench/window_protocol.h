// How the two window programs (the game's and the baseline's) tell
// olvend-bench what happened, on standard output, one line each:
//   first NS     the first frame has been presented; NS: CLOCK_MONOTONIC in ns
//   played       PLAYED frames more have been presented since; the program
//                then waits for a line on standard input before it stops,
//                so that its CPU time and memory can be read meanwhile
//   pacing FPS P50 P99   over those frames: rate and present-to-present
//                intervals in ms
//   switch NS    (the game, with --full-screen) it has asked for full screen
//   sharp NS     (likewise) the first frame after it drawn at the new scale's
//                own pixels has been presented
// Lines are written with write(2) from a fixed buffer: reporting allocates
// nothing and costs next to nothing inside the measured frames.
#pragma once

#include <time.h>
#include <unistd.h>

#include <cstdio>

namespace bench {

inline constexpr int kPlayedFrames = 600;  // ten seconds at 60 frames per second

inline long long monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

inline void say(const char* line) {
    std::size_t length = 0;
    while (line[length] != '\0') ++length;
    const ssize_t written = write(STDOUT_FILENO, line, length);
    (void)written;
}

// Says WHAT with the time now: "first", "switch", "sharp".
inline void sayNow(const char* what) {
    char line[64];
    std::snprintf(line, sizeof line, "%s %lld\n", what, monotonicNs());
    say(line);
}

// Says "played" and waits for the go-ahead (or the end of standard input).
inline void sayPlayedAndWait() {
    say("played\n");
    char byte = 0;
    while (read(STDIN_FILENO, &byte, 1) == 1 && byte != '\n') {
    }
}

inline void sayPacing(double fps, double p50, double p99) {
    char line[96];
    std::snprintf(line, sizeof line, "pacing %.3f %.3f %.3f\n", fps, p50, p99);
    say(line);
}

}  // namespace bench
