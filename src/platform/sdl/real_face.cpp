/*
 * Runs the game with one SDL window attached as both its input and its output, for just the length
 * of the call. When tracing is on, a wrapper stands in for the window as input and a recorder is
 * attached beside it: the wrapper prints and empties what the recorder has gathered at each poll,
 * and once more after the game returns.
 */
#include "platform/sdl/real_face.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/backend.h"
#include "platform/scripted/recorder.h"
#include "platform/sdl/sdl_window.h"

namespace platform {
namespace {

// Only the exact value 1 turns tracing on; unset, empty, 0 or true leave it off.
bool traceWanted() {
    const char* value = std::getenv("OLVEND_TRACE");
    return value != nullptr && std::strcmp(value, "1") == 0;
}

void printLine(const std::string& line) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);  // read live by whoever drives the window
}

// The window's input, printing the calls of each frame at the loop test
// that follows it.
class TracedInput : public Input {
public:
    TracedInput(SdlWindow& window, Recorder& recorder) : window_(window), recorder_(recorder) {}

    void pollEvents() override {
        // Flushed before polling, so frame 0 holds the calls made before the first poll.
        flushFrame();
        window_.pollEvents();
    }
    void holdWhileUnfocused() override { window_.holdWhileUnfocused(); }
    bool closed() const override { return window_.closed(); }
    void readKeys(char keys[256]) override { window_.readKeys(keys); }
    int readPad(int pad) override { return window_.readPad(pad); }

    void flushFrame() {
        printLine("{\"frame\":" + std::to_string(frame_++) + ",\"calls\":[" + recorder_.joined() + "]}");
        recorder_.clear();
    }
    void flushShutdown() {
        printLine("{\"shutdown\":[" + recorder_.joined() + "]}");
        recorder_.clear();
    }

private:
    SdlWindow& window_;
    Recorder& recorder_;
    long long frame_ = 0;
};

}  // namespace

int runOnRealFace(const std::function<int()>& game) {
    SdlWindow window;
    if (!traceWanted()) {
        attach(&window, &window);
        const int status = game();
        detach();
        return status;
    }
    Recorder recorder;
    TracedInput input(window, recorder);
    // Printed at once, while a frame's calls wait for the next poll, so a focus line can come out
    // ahead of calls made before it.
    window.onFocusWait([](bool waiting) { printLine(waiting ? "{\"focus\":\"lost\"}" : "{\"focus\":\"back\"}"); });
    window.onProblemsBox([](const std::string& text) {
        std::string line = "{\"problemsBox\":";
        Recorder::appendString(line, text.c_str());
        printLine(line + "}");
    });
    attach(&input, &window, &recorder);
    const int status = game();
    input.flushShutdown();
    detach();
    return status;
}

}  // namespace platform
