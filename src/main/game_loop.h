// Startup, the frame loop and shutdown. The game's entry point and the
// tools run the same loop, so a recorded input script replays the game
// frame for frame.
#pragma once

#include <functional>

// The game's picture, in its own pixels.
inline constexpr int kScreenWidth = 800;
inline constexpr int kScreenHeight = 600;

enum class LoopEnd { Closed, Quit, Escape };

struct GameRun {
    int exitCode = 0;      // 0 on every path but a failed start (1)
    bool started = false;  // false when the kit failed to start
    LoopEnd end = LoopEnd::Closed;
    long long frames = 0;  // loop iterations run
};

struct LoopHooks {
    std::function<void()> afterStartup;               // once, before the first loop test
    std::function<void(long long frame)> afterFrame;  // after each iteration's drawing
};

// Configures and starts the kit, loads the assets, clears the counters and
// cursors, sets the text style, starts the title music and shows the title.
// False when the kit failed to start; nothing else has run then.
bool startGame();

// The three end tests, in order: the window closed, a quit requested, Escape
// down in the previous frame's snapshot. Returns true and sets `end` when one
// holds.
bool loopShouldEnd(LoopEnd& end);

// One iteration: the update (sampleInput, updateScreen) then the drawing
// (drawScreen), each exactly once since the drawing changes state too.
void runFrame();

// Ends the kit.
void shutdownGame();

// The whole program: startGame, the loop, shutdownGame.
GameRun runGame(const LoopHooks& hooks = {});
