/*
 * Runs the game on a scripted input and keeps a copy of the state and the recorded kit calls for
 * each frame. The constructor parses the script, attaches the input, output and recorder, and runs
 * startup; step() then makes the end test before each frame and empties the recorder after it. The
 * state lives in the global `game`, so harnesses must be used one after another, not side by side.
 * The free functions at the end build scripts and expected calls, and pick recorded calls out by
 * their text.
 */
#include "harness.h"

#include <SDL.h>
#include <SDL_image.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "platform/backend.h"
#include "state/assets.h"

namespace {

// Throws on a malformed script. It runs while input_ is being initialised, before attach, so a bad
// script leaves nothing attached.
platform::Script parse(std::string_view text) {
    std::istringstream in{std::string(text)};
    platform::Script parsed;
    std::string error;
    if (!platform::parseScript(in, parsed, error)) throw std::runtime_error("bad test script: " + error);
    return parsed;
}

}  // namespace

void useStandInImages() {
    static std::string dir;
    if (dir.empty()) {
        // mkdtemp writes the final name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/olvend-standins-XXXXXX";
        if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
        dir = pattern;
        const std::string img = dir + "/img";
        if (mkdir(img.c_str(), 0755) != 0) throw std::runtime_error("mkdir failed");
        SDL_Surface* pixel = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
        for (const char* path : kImagePaths) IMG_SavePNG(pixel, (dir + "/" + path).c_str());
        SDL_FreeSurface(pixel);
    }
    // Done on every call, not just the first, so a test that changed directory in between is
    // brought back.
    if (chdir(dir.c_str()) != 0) throw std::runtime_error("chdir failed");
}

Harness::Harness(std::string_view text) : input_(parse(text)) {
    game = GameState{};
    platform::attach(&input_, &output_, &recorder_);
    if (!startGame()) throw std::runtime_error("startup failed on the recorded face");
    startupCalls = recorder_.calls();
    // Without this the first frame's record would also hold the startup calls.
    recorder_.clear();
}

Harness::~Harness() { platform::detach(); }

bool Harness::step() {
    // Keeps shutdownGame from running twice when a caller steps on after the end.
    if (ended) return false;
    if (loopShouldEnd(end)) {
        ended = true;
        shutdownGame();
        return false;
    }
    runFrame();
    // The state is copied after the frame has run, so frames[0] shows the effect of the first
    // frame's input.
    frames.push_back({game, recorder_.calls()});
    recorder_.clear();
    return true;
}

int Harness::steps(int n) {
    int ran = 0;
    while (ran < n && step()) ++ran;
    return ran;
}

void Harness::finish() {
    while (step()) {
    }
}

void standAt(std::int32_t x, std::int32_t y, std::int32_t facing, std::int32_t inDialogue) {
    // Comes first so that the values set below are the ones that last.
    resetPlay();
    game.inDialogue = inDialogue;
    game.playerX = x;
    game.playerY = y;
    game.facing = facing;
}

std::string script(std::initializer_list<std::string_view> lines) {
    std::string text;
    for (std::string_view line : lines) {
        text += line;
        text += '\n';
    }
    return text;
}

// `color` must bring its own '#': (10, 20, "Hi", "#ffffff") gives
// ["DrawString",10,20,"Hi","#ffffff"].
std::string drawString(int x, int y, std::string_view text, std::string_view color) {
    std::string call = "[\"DrawString\"," + std::to_string(x) + "," + std::to_string(y) + ",";
    platform::Recorder::appendString(call, std::string(text).c_str());
    return call + ",\"" + std::string(color) + "\"]";
}

bool hasCall(const std::vector<std::string>& calls, std::string_view call) {
    for (const std::string& c : calls) {
        if (c == call) return true;
    }
    return false;
}

std::vector<std::string> callsNamed(const std::vector<std::string>& calls, std::string_view name) {
    // The closing quote is part of the prefix, so a longer name that merely starts with `name`
    // does not match.
    const std::string prefix = "[\"" + std::string(name) + "\"";
    std::vector<std::string> found;
    for (const std::string& c : calls) {
        if (c.rfind(prefix, 0) == 0) found.push_back(c);
    }
    return found;
}

std::vector<std::string> musicCalls(const Harness& harness) {
    std::vector<std::string> music;
    for (const FrameRecord& frame : harness.frames) {
        for (const std::string& c : frame.calls) {
            if (c.rfind("[\"PlayMusic\"", 0) == 0 || c.rfind("[\"StopMusic\"", 0) == 0) music.push_back(c);
        }
    }
    return music;
}
