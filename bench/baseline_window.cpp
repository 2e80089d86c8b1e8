// olvend-baseline-window [--full-screen] ASSET_DIR FONT_FILE: the baseline
// scene in a real window, made the way the game makes its window and
// renderer (with --full-screen, a window without a frame covering the
// display, the pictures from the set its size wants), paced at 60
// frames per second. Under Xvfb the renderer's vsync does not wait, so the
// loop sleeps until each frame's slot on the monotonic clock (an absolute
// sleep: no drift, no spinning). Reports as window_protocol.h says.
#include <SDL.h>
#include <SDL_image.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "baseline_scene.h"
#include "window_protocol.h"

namespace {

constexpr long long kPeriodNs = 1000000000LL / 60;

void sleepUntil(long long ns) {
    timespec at{static_cast<time_t>(ns / 1000000000LL), static_cast<long>(ns % 1000000000LL)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) != 0) {
    }
}

double percentile(std::vector<double> sorted, double q) {
    std::sort(sorted.begin(), sorted.end());
    std::size_t index = static_cast<std::size_t>(q * static_cast<double>(sorted.size()) + 0.999999);
    index = index == 0 ? 0 : index - 1;
    return sorted[std::min(index, sorted.size() - 1)];
}

}  // namespace

int main(int argc, char** argv) {
    const bool fullScreen = argc == 4 && std::strcmp(argv[1], "--full-screen") == 0;
    if (argc != 3 && !fullScreen) {
        std::fprintf(stderr, "usage: olvend-baseline-window [--full-screen] ASSET_DIR FONT_FILE\n");
        return 2;
    }
    const char* assetDir = argv[argc - 2];
    const char* fontFile = argv[argc - 1];
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "baseline: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Rect place{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800, 600};
    if (fullScreen && SDL_GetDisplayBounds(0, &place) != 0) {
        std::fprintf(stderr, "baseline: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("baseline", place.x, place.y, place.w, place.h,
                                          SDL_WINDOW_SHOWN | (fullScreen ? SDL_WINDOW_BORDERLESS : 0));
    SDL_Renderer* renderer = window != nullptr
                                 ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
                                 : nullptr;
    if (renderer == nullptr && window != nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer == nullptr) {
        std::fprintf(stderr, "baseline: %s\n", SDL_GetError());
        return 1;
    }
    SDL_RenderSetVSync(renderer, 0);
    bench::BaselineScene scene;
    if (!scene.start(renderer, assetDir, fontFile)) return 1;

    std::vector<double> intervals;
    intervals.reserve(bench::kPlayedFrames);
    long long deadline = bench::monotonicNs();
    long long lastPresent = 0;
    bool open = true;
    for (int frame = 0; open && frame <= bench::kPlayedFrames; ++frame) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) open = false;
        }
        scene.frame();
        const long long now = bench::monotonicNs();
        if (frame == 0) {
            bench::sayNow("first");
        } else {
            intervals.push_back(static_cast<double>(now - lastPresent) / 1e6);
        }
        lastPresent = now;
        deadline += kPeriodNs;
        if (now > deadline + 2 * kPeriodNs) deadline = now;  // fell far behind: no catching up
        if (frame < bench::kPlayedFrames) sleepUntil(deadline);
    }
    bench::sayPlayedAndWait();
    scene.stop();
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    if (intervals.empty()) return 1;
    double total = 0.0;
    for (double interval : intervals) total += interval;
    bench::sayPacing(1000.0 * static_cast<double>(intervals.size()) / total, percentile(intervals, 0.5),
                     percentile(intervals, 0.99));
    return 0;
}
