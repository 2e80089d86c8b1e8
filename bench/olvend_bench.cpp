// olvend-bench ASSET_DIR BIN_DIR [RUNS]: measures the game beside the baseline
// (baseline_scene.h) and prints one table with their ratios.
//
// In process, with Google Benchmark (medians of RUNS repetitions):
//   - a frame (update and drawing) on the offscreen software renderer,
//     unpaced, in four scenes, against the baseline's frame on the same
//     renderer;
//   - the room walking scene drawn for a 1920x1080 full screen (the picture
//     scaled 1.8 times) against the baseline's frame at that size (its
//     pictures from the same set, img@2x/);
//   - the update alone on the recorded face (nothing drawn).
// As whole processes in a private Xvfb with a private sound server (a
// PulseAudio null sink, as a player's desktop has a sound server: without
// one, SDL's attempt to reach one costs the game's start 100 ms that no
// player pays), medians of RUNS runs of each, game and baseline alternating,
// through olvend-bench-window and olvend-baseline-window (window_protocol.h):
//   - process start to the first presented frame;
//   - peak resident memory after ten seconds of play;
//   - CPU time per second of play at 60 frames per second, and the same
//     with the game left on its title, a still screen (title_10s.txt);
//   - frame rate and present-to-present interval p50 and p99;
//   - switched to full screen on a 1920x1080 and on a 3840x2160 display,
//     against the baseline covering the same display (its pictures from the
//     set that size wants): peak resident memory and CPU time per second;
//     and the game's time from the switch to the first frame drawn sharp at
//     the display's pixels.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "baseline_scene.h"
#include "input/input.h"
#include "main/game_loop.h"
#include "platform/backend.h"
#include "platform/kit.h"
#include "platform/offscreen/null_output.h"
#include "platform/offscreen/offscreen.h"
#include "platform/scripted/recorder.h"
#include "platform/scripted/script.h"
#include "platform/sdl/font_lookup.h"
#include "screens/screens.h"
#include "state/game_state.h"
#include "window_protocol.h"

namespace {

// Set once by main before any benchmark runs. The benchmark functions take nothing but their
// State, so the paths reach them through these globals.
std::string assetDir;
std::string fontFile;

}  // namespace

// Takes a copy because it sorts. An even count averages the middle two, so 1, 2, 4, 9 gives 3. An
// empty list gives NaN, which the table later shows as a missing figure.
double median(std::vector<double> values) {
    if (values.empty()) return NAN;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

namespace {

// ---- In process -------------------------------------------------------

// Input fed frame by frame from script steps.
class FedInput : public platform::Input {
public:
    void pollEvents() override {}
    bool closed() const override { return false; }
    // The caller's array must have room for 256 entries: the whole table is copied, pressed or
    // not.
    void readKeys(char keys[256]) override { std::memcpy(keys, held, 256); }
    // Pad 1 alone carries the script's state; any other number reads as nothing pressed. The
    // parameter hides the member, hence this->.
    int readPad(int pad) override { return pad == 1 ? this->pad : 0; }
    // Replaces the held state instead of adding to it: a key absent from this step is released.
    // The state then stays until the next call, however many frames run in between.
    void hold(const platform::ScriptStep& step) {
        std::memset(held, 0, sizeof held);
        for (int key : step.keys) held[key] = 1;
        pad = step.pad;
    }
    char held[256] = {};
    int pad = 0;
};

// Parses one script line for use inside a timed loop, so that the loop itself does no parsing. The
// lines are constants of this program, so a bad one ends the whole bench with exit code 2. Steps
// after the first are ignored.
platform::ScriptStep stepOf(const char* line) {
    platform::Script script;
    std::string error;
    std::istringstream in(line);
    if (!platform::parseScript(in, script, error) || script.steps.empty()) {
        std::fprintf(stderr, "olvend-bench: bad step \"%s\": %s\n", line, error.c_str());
        std::exit(2);
    }
    return script.steps[0];
}

// The game started on an output, then brought to a scene by a script.
class Session {
public:
    // The output is borrowed and must outlive the session, so callers declare it first. Check
    // `started` before playing a script.
    explicit Session(platform::Output& output) {
        // The game's state is global and still holds what the previous benchmark left in it. It is
        // reset before startGame() so that each session begins alike.
        game = GameState{};
        platform::attach(&input, &output);
        started = startGame();
    }
    ~Session() {
        // Shut down while the input and output are still attached, and just when the start
        // succeeded; the detaching comes last.
        if (started) shutdownGame();
        platform::detach();
    }
    // Runs the script at once, with no pacing. A step "30 Right" holds Right for 30 frames, and a
    // step "1" runs one frame with nothing held.
    void play(const char* script) {
        platform::Script parsed;
        std::string error;
        std::istringstream in(script);
        platform::parseScript(in, parsed, error);
        for (const platform::ScriptStep& step : parsed.steps) {
            input.hold(step);
            for (std::int64_t i = 0; i < step.count; ++i) runFrame();
        }
    }
    FedInput input;
    bool started = false;
};

// Each Return is followed by a frame with no key held, so that two presses stay apart. Where a
// script ends depends on the game's own timing and room layout; the scene check in frameLoop
// catches a script that no longer arrives.
constexpr const char* kIntoRoom = "1 Return\n1\n1 Return\n1\n";
constexpr const char* kToBedPrompt = "1 Return\n1\n1 Return\n1\n30 Right\n45 Up\n2 Return\n1\n";

// Times runFrame() in one scene. Starting the game and playing `prefix` happen before the timed
// loop, so their cost is not counted. `inScene` is asked before and after the loop, and a failure
// marks the run as an error, which MedianCollector leaves out of the medians.
void frameLoop(benchmark::State& state, const char* prefix, bool walk, const std::function<bool()>& inScene,
               SDL_Point outputSize = {0, 0}) {
    platform::OffscreenOutput output;
    // Set before the session starts, so that the game's start already sees the output size.
    output.useOutputSize(outputSize.x, outputSize.y);
    Session session(output);
    if (!session.started) {
        state.SkipWithError("the game did not start");
        return;
    }
    session.play(prefix);
    if (!inScene()) {
        state.SkipWithError("the script did not reach the scene");
        return;
    }
    const platform::ScriptStep right = stepOf("1 Right"), left = stepOf("1 Left"), none = stepOf("1");
    // Starts the measurement with no key held, whatever the prefix ended on. Without `walk`, this
    // stays so for the whole loop.
    session.input.hold(none);
    long long frame = 0;
    for (auto _ : state) {
        // Frames 0 to 29 go right, 30 to 59 left, and so on. Turning back every 30 frames keeps
        // the player moving about one spot however many iterations the library chooses.
        if (walk) session.input.hold((frame++ / 30) % 2 == 0 ? right : left);
        runFrame();
    }
    // If the game moved on to another scene during the loop, the time would mix two scenes, so the
    // run is discarded.
    if (!inScene()) state.SkipWithError("the scene changed while measured");
}

void gameTitle(benchmark::State& state) {
    frameLoop(state, "", false, [] { return game.screen == Title; });
}
void gameRoomWalking(benchmark::State& state) {
    frameLoop(state, kIntoRoom, true, [] { return game.screen == Room && game.inDialogue == 0; });
}
void gameRoomWalkingFullScreen(benchmark::State& state) {
    frameLoop(state, kIntoRoom, true, [] { return game.screen == Room && game.inDialogue == 0; }, {1920, 1080});
}
void gameRoomMessage(benchmark::State& state) {
    frameLoop(state, kToBedPrompt, false, [] { return game.screen == Room && game.inDialogue == 1; });
}
// One more Return at the bed prompt leads to the ending. The scene check also wants page 0, so a
// run in which the page turned is rejected.
void gameEnding(benchmark::State& state) {
    static const std::string prefix = std::string(kToBedPrompt) + "1 Return\n1\n";
    frameLoop(state, prefix.c_str(), false, [] { return game.screen == Clear1 && game.clear1Page == 0; });
}

// The update alone: input sampling and the screen's update, on the recorded
// face (a recorder attached, images decoded, nothing drawn).
void gameUpdate(benchmark::State& state) {
    platform::NullOutput output;
    platform::Recorder recorder;
    Session session(output);
    // Attached again, now with the recorder, since Session attaches just an input and an output.
    // The recorder is declared before the session and so outlives it.
    platform::attach(&session.input, &output, &recorder);
    session.play(kIntoRoom);
    // Drops what was recorded on the way into the room, so that the timed loop starts with an
    // empty recorder.
    recorder.clear();
    const platform::ScriptStep right = stepOf("1 Right"), left = stepOf("1 Left");
    long long frame = 0;
    for (auto _ : state) {
        session.input.hold((frame++ / 30) % 2 == 0 ? right : left);
        // Input is sampled before the update, so the step held just above is the one this update
        // sees. These two calls stand in for runFrame(), which would draw as well.
        sampleInput();
        updateScreen();
        // Makes the compiler treat the global state as used, so that the update's writes to it are
        // not dropped as dead.
        benchmark::DoNotOptimize(game);
    }
    if (game.screen != Room) state.SkipWithError("left the room");
}

// Draws the baseline into a plain memory surface with SDL's software renderer, with no window and
// no pacing. The size chosen here also decides the scale and image set that BaselineScene::start
// picks.
void baselineFrameAt(benchmark::State& state, int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = surface != nullptr ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    {
        // Lives in a block of its own: its destructor frees the textures, which has to happen
        // before the renderer that made them is destroyed below.
        bench::BaselineScene scene;
        if (renderer == nullptr || !scene.start(renderer, assetDir, fontFile)) {
            state.SkipWithError("the baseline did not start");
        } else {
            for (auto _ : state) scene.frame();
        }
    }
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    if (surface != nullptr) SDL_FreeSurface(surface);
}
void baselineFrame(benchmark::State& state) { baselineFrameAt(state, 800, 600); }
void baselineFrameFullScreen(benchmark::State& state) { baselineFrameAt(state, 1920, 1080); }

// Medians by benchmark name, in microseconds.
class MedianCollector : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }
    // Called by the library as results come in. A failed run is told on stderr and adds no sample,
    // so a benchmark with no good run ends up as NaN.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) {
                std::fprintf(stderr, "olvend-bench: %s: %s\n", run.benchmark_name().c_str(), run.error_message.c_str());
                continue;
            }
            // Aggregates such as the mean also arrive as runs when there are repetitions; just the
            // real measurements are kept. The key is the bare function name, because the full
            // benchmark name also carries the minimum time and the repetition count. The adjusted
            // time is in the unit set at registration, microseconds here.
            if (run.run_type == Run::RT_Iteration)
                samples[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
        }
    }
    double median(const std::string& name) const {
        const auto found = samples.find(name);
        // The :: is needed, as this method's own name hides the free function. An unknown name
        // gives NaN, not an error.
        return found != samples.end() ? ::median(found->second) : NAN;
    }
    std::map<std::string, std::vector<double>> samples;  // one per repetition
};

// ---- Whole processes --------------------------------------------------

struct ProcessFigures {
    // True once the pacing line was read in full and the process exited with 0. Figures gathered
    // before a failure may be filled in, so check this first.
    bool ok = false;
    // NaN means not measured. cpuCore is CPU seconds per second of wall time: 1.5 s spent over 10
    // s is 0.15.
    double startMs = NAN, peakMiB = NAN, cpuCore = NAN, fps = NAN, p50 = NAN, p99 = NAN;
    double sharpMs = NAN, sharpMiB = NAN;  // after a switch to full screen: its first sharp frame, and RSS then
};

// The bench's ends of the two pipes. `pending` keeps what was read beyond the last complete line.
// Nothing here closes or reaps by itself; measureProcess does both.
struct Child {
    pid_t pid = -1;
    int in = -1;   // its standard input
    int out = -1;  // its standard output
    std::string pending;
};

// Gives the next line without its newline. If one read brings "first 12" with its newline and then
// "swi", the line is "first 12" and "swi" waits in `pending` for the next call. The timeout
// applies to each wait for data, not to the whole line.
bool readLine(Child& child, std::string& line, int timeoutMs) {
    for (;;) {
        const std::size_t newline = child.pending.find('\n');
        if (newline != std::string::npos) {
            line = child.pending.substr(0, newline);
            child.pending.erase(0, newline + 1);
            return true;
        }
        pollfd fd{child.out, POLLIN, 0};
        if (poll(&fd, 1, timeoutMs) <= 0) return false;
        char buffer[512];
        const ssize_t got = read(child.out, buffer, sizeof buffer);
        // Zero is the end of the stream, as when the child has died. An unfinished last line is
        // not handed out.
        if (got <= 0) return false;
        child.pending.append(buffer, static_cast<std::size_t>(got));
    }
}

// utime + stime of the whole process, in seconds.
double cpuSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The second field is the command name in parentheses, which may itself hold spaces and
    // parentheses, so the search is for the last one. Two characters on, the text begins with
    // field 3, which is why the loop counts from 3.
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) return NAN;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::strtoull(field.c_str(), nullptr, 10);
        if (i == 15) stime = std::strtoull(field.c_str(), nullptr, 10);
    }
    // The kernel counts in clock ticks: at 100 ticks a second, 120 + 30 ticks are 1.5 s, and
    // differences under 10 ms cannot be seen.
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// A memory figure of the process's status ("VmHWM:", its peak resident
// memory, or "VmRSS:", now), in MiB.
double statusMiB(pid_t pid, const char* field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        // The field must start the line, colon included. The kernel gives the value in units of
        // 1024 bytes: "VmHWM: 51200 kB" becomes 50. A process that is gone, or has no such field,
        // gives NaN.
        if (line.rfind(field, 0) == 0) return std::strtod(line.c_str() + std::strlen(field), nullptr) / 1024.0;
    }
    return NAN;
}

// Starts ARGS in the folder DIR (the pack), on DISPLAY.
Child spawn(const std::vector<std::string>& args, const std::string& display, const std::string& log,
            const std::string& dir) {
    // Close-on-exec keeps these pipe ends out of the programs started later. The dup2 copies on
    // descriptors 0 and 1 do not inherit the flag, so the child keeps exactly those two.
    int toChild[2], fromChild[2];
    Child child;
    if (pipe2(toChild, O_CLOEXEC) != 0 || pipe2(fromChild, O_CLOEXEC) != 0) return child;
    std::vector<char*> argv;
    // The pointers refer to the strings in `args`, which outlive the exec. execv wants a null
    // pointer after the last one.
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    child.pid = fork();
    if (child.pid == 0) {
        dup2(toChild[0], STDIN_FILENO);
        dup2(fromChild[1], STDOUT_FILENO);
        // Opened for appending, so that the error output of successive runs gathers in one file.
        const int err = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (err >= 0) dup2(err, STDERR_FILENO);
        if (chdir(dir.c_str()) != 0) _exit(126);
        setenv("DISPLAY", display.c_str(), 1);
        // A driver forced in the bench's own environment would otherwise be inherited and could
        // keep the window off the Xvfb display. Changes made after the fork stay in the child.
        unsetenv("SDL_VIDEODRIVER");
        execv(argv[0], argv.data());
        // _exit leaves the parent's copied stdio buffers unflushed. Codes 126 and 127 are not
        // zero, so measureProcess counts the run as failed.
        _exit(127);
    }
    // The parent must drop the child's ends: while it held the write end itself, reading would not
    // report the end of the stream when the child dies.
    close(toChild[0]);
    close(fromChild[1]);
    child.in = toChild[1];
    child.out = fromChild[0];
    return child;
}

// Starts one program, follows the lines it prints and reads its /proc figures at the right
// moments. The default folder is evaluated at each call, so it is the path main has stored by
// then.
ProcessFigures measureProcess(const std::vector<std::string>& args, const std::string& display, const std::string& log,
                              const std::string& dir = assetDir) {
    ProcessFigures figures;
    // Taken before the fork, so that the start time includes forking, loading and initialising.
    // The child stamps its lines in nanoseconds of the same monotonic clock, so the two can be
    // subtracted.
    const long long spawnedNs = bench::monotonicNs();
    Child child = spawn(args, display, log, dir);
    if (child.pid <= 0) return figures;
    std::string line;
    double cpuAtFirst = NAN;
    long long firstSeenNs = 0;
    long long switchNs = 0;
    bool played = false;
    // Reads the number after the word and one space in the current line: for "first 123" it skips
    // six characters.
    auto at = [&](const char* word) { return std::strtoll(line.c_str() + std::strlen(word) + 1, nullptr, 10); };
    // Ends at "played", at the end of the stream, or when a wait brings nothing for 60 s. Unknown
    // lines are passed over.
    while (!played && readLine(child, line, 60000)) {
        if (line.rfind("first ", 0) == 0) {
            // The CPU time so far belongs to the start. It is subtracted later so that cpuCore
            // covers play alone.
            cpuAtFirst = cpuSeconds(child.pid);
            firstSeenNs = bench::monotonicNs();
            figures.startMs = static_cast<double>(at("first") - spawnedNs) / 1e6;
        } else if (line.rfind("switch ", 0) == 0) {
            switchNs = at("switch");
        } else if (line.rfind("sharp ", 0) == 0 && switchNs > 0) {
            figures.sharpMiB = statusMiB(child.pid, "VmRSS:");
            figures.sharpMs = static_cast<double>(at("sharp") - switchNs) / 1e6;
        } else if (line == "played" && firstSeenNs > 0) {
            // The time and the CPU reading are taken together, to match the pair taken at "first".
            // Both ends use the bench's own clock reading, not the child's stamp, because that is
            // when /proc was read.
            const long long playedNs = bench::monotonicNs();
            const double cpu = cpuSeconds(child.pid);
            figures.peakMiB = statusMiB(child.pid, "VmHWM:");
            figures.cpuCore = (cpu - cpuAtFirst) / (static_cast<double>(playedNs - firstSeenNs) / 1e9);
            played = true;
        }
    }
    // Sent after the /proc figures are read, while the process is still there to be asked. The
    // result is not needed: a child that has died shows up in the next read or in its exit status.
    const ssize_t written = write(child.in, "\n", 1);
    (void)written;
    close(child.in);
    if (played && readLine(child, line, 30000) && line.rfind("pacing ", 0) == 0) {
        // All three numbers must parse: frame rate, then the median and 99th percentile interval
        // in milliseconds. The offset 7 skips "pacing ".
        if (std::sscanf(line.c_str() + 7, "%lf %lf %lf", &figures.fps, &figures.p50, &figures.p99) == 3) {
            figures.ok = true;
        }
    }
    close(child.out);
    int status = 0;
    // A run without its figures may be hanging, and the wait below would then block for good.
    // Killing it first bounds that wait.
    if (!figures.ok) kill(child.pid, SIGKILL);
    waitpid(child.pid, &status, 0);
    // Even complete figures are refused if the process then crashed or reported an error.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) figures.ok = false;
    return figures;
}

struct Xvfb {
    pid_t pid = -1;
    std::string display;
};

// Lets Xvfb choose a free display number and report it through a pipe, so no number has to be
// guessed. An empty `display` means that the server did not report within 20 s.
Xvfb startXvfb(const char* screen) {
    Xvfb server;
    int fds[2];
    // Made without close-on-exec, unlike the pipes in spawn: Xvfb must inherit the write end,
    // whose number it is given on its command line.
    if (pipe(fds) != 0) return server;
    server.pid = fork();
    if (server.pid == 0) {
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        const int devnull = open("/dev/null", O_WRONLY);
        if (devnull >= 0) {
            dup2(devnull, STDOUT_FILENO);
            dup2(devnull, STDERR_FILENO);
        }
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen, "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    // Borrowed just for readLine, which uses `out` and `pending`; no process belongs to it.
    Child reader;
    reader.out = fds[0];
    std::string line;
    // Xvfb writes the bare number once it is ready: "99" becomes ":99", the form DISPLAY wants.
    if (readLine(reader, line, 20000) && !line.empty()) server.display = ":" + line;
    close(fds[0]);
    return server;
}

// A PulseAudio server of the bench's own, playing into a null sink, for the
// processes it starts (PULSE_SERVER is set in this process's environment,
// which they inherit). Nothing of the machine's own sound set-up is loaded.
struct SoundServer {
    pid_t pid = -1;
    std::string dir;
};

// On failure the pid is -1, but `dir` may already name a folder that was made, so stopSoundServer
// is to be called either way.
SoundServer startSoundServer() {
    SoundServer server;
    // mkdtemp replaces the X's in place, so this has to be a writable array.
    char dir[] = "/tmp/olvend-bench-pulse-XXXXXX";
    if (mkdtemp(dir) == nullptr) return server;
    server.dir = dir;
    const std::string socket = server.dir + "/native";
    server.pid = fork();
    if (server.pid == 0) {
        const int devnull = open("/dev/null", O_WRONLY);
        if (devnull >= 0) {
            dup2(devnull, STDOUT_FILENO);
            dup2(devnull, STDERR_FILENO);
        }
        // Points the server's home, runtime and configuration folders at the temporary one, so
        // that it neither reads nor touches the user's. With -n, no default start-up script is
        // loaded either, and the modules named below are what it gets.
        for (const char* name : {"HOME", "XDG_RUNTIME_DIR", "PULSE_RUNTIME_PATH", "XDG_CONFIG_HOME"})
            setenv(name, dir, 1);
        unsetenv("DISPLAY");
        const std::string protocol = "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket;
        execlp("pulseaudio", "pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
               "--load=module-null-sink sink_name=olvend-bench", protocol.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // Ready once its socket is there: asked every 20 ms, for 10 s at most.
    for (int tries = 0; tries < 500; ++tries) {
        if (access(socket.c_str(), F_OK) == 0) {
            // Set in the bench's own environment and not until the socket exists, so that
            // processes spawned from here on inherit an address that is there.
            setenv("PULSE_SERVER", ("unix:" + socket).c_str(), 1);
            return server;
        }
        // Stops waiting early when the server has already exited, for instance because the program
        // is not installed.
        if (waitpid(server.pid, nullptr, WNOHANG) == server.pid) break;
        usleep(20000);
    }
    kill(server.pid, SIGTERM);
    waitpid(server.pid, nullptr, 0);
    server.pid = -1;
    return server;
}

// Call it after the last measured process has ended. The server is waited for before its folder is
// removed, as its socket lies there. Taking the error code keeps a failed removal from throwing.
void stopSoundServer(SoundServer& server) {
    if (server.pid > 0) {
        kill(server.pid, SIGTERM);
        waitpid(server.pid, nullptr, 0);
    }
    unsetenv("PULSE_SERVER");
    std::error_code ignored;
    if (!server.dir.empty()) std::filesystem::remove_all(server.dir, ignored);
}

// ---- The table --------------------------------------------------------

std::string fixed(double value, int decimals) {
    // A missing figure keeps its row and shows as text, so a failed benchmark leaves the rest of
    // the table intact.
    if (std::isnan(value)) return "n/a";
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Cells are finished text, so a row can hold units, dashes or a verdict of its own where a plain
// ratio does not fit.
struct Row {
    std::string figure, game, baseline, ratio, target, met;
};

// A row where lower is better and the game may cost at most `limit` times the baseline. A NaN on
// either side makes the ratio NaN and the verdict "?", which keeps "not measured" apart from
// "missed".
Row ratioRow(const std::string& figure, double game, double baseline, int decimals, double limit) {
    const double ratio = game / baseline;
    // Judged on the exact ratio, not the printed one: against a limit of 1.15, a ratio of 1.154
    // prints as 1.15x and is still a NO.
    const bool met = !std::isnan(ratio) && ratio <= limit;
    return {figure,
            fixed(game, decimals),
            fixed(baseline, decimals),
            fixed(ratio, 2) + "x",
            "<= " + fixed(limit, 2) + "x",
            std::isnan(ratio) ? "?"
            : met             ? "yes"
                              : "NO"};
}

// Goes over the rows twice, first for the widest cell of each column and then to print. The header
// is measured too. Widths are counted in bytes, which match columns as long as the labels are
// plain ASCII.
void printTable(const std::vector<Row>& rows) {
    const Row header{"figure", "game", "baseline", "game/baseline", "target", "met"};
    std::size_t width[6] = {};
    auto widen = [&](const Row& row) {
        const std::string* cells[6] = {&row.figure, &row.game, &row.baseline, &row.ratio, &row.target, &row.met};
        for (int i = 0; i < 6; ++i) width[i] = std::max(width[i], cells[i]->size());
    };
    widen(header);
    for (const Row& row : rows) widen(row);
    auto print = [&](const Row& row) {
        const std::string* cells[6] = {&row.figure, &row.game, &row.baseline, &row.ratio, &row.target, &row.met};
        std::printf("|");
        for (int i = 0; i < 6; ++i)
            std::printf(i == 0 ? " %-*s |" : " %*s |", static_cast<int>(width[i]), cells[i]->c_str());
        std::printf("\n");
    };
    print(header);
    std::printf("|");
    // Two more than the width, for the space on either side of a cell. The result is also a valid
    // Markdown table.
    for (int i = 0; i < 6; ++i) std::printf("%s|", std::string(width[i] + 2, '-').c_str());
    std::printf("\n");
    for (const Row& row : rows) print(row);
}

}  // namespace

// Runs the in-process benchmarks first, then the whole processes, then builds the table from both.
// Progress and errors go to stderr and the table to stdout, so the table can be redirected alone.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: olvend-bench ASSET_DIR BIN_DIR [RUNS]\n");
        return 2;
    }
    // Both folders are made absolute before the chdir below, after which a relative argument would
    // point elsewhere. realpath allocates its result, which is freed once copied.
    char* resolved = realpath(argv[1], nullptr);
    if (resolved == nullptr) {
        std::fprintf(stderr, "olvend-bench: no asset folder %s\n", argv[1]);
        return 2;
    }
    assetDir = resolved;
    std::free(resolved);
    char* bin = realpath(argv[2], nullptr);
    if (bin == nullptr) {
        std::fprintf(stderr, "olvend-bench: no folder %s\n", argv[2]);
        return 2;
    }
    const std::string binDir = bin;
    std::free(bin);
    // Five without an argument. Text that is not a number reads as 0 and is raised to 1, so there
    // is at least one run.
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
    fontFile = platform::findGameFont().file;
    if (fontFile.empty()) {
        std::fprintf(stderr, "olvend-bench: no Japanese font found\n");
        return 1;
    }
    // The in-process game runs from the asset folder, as spawn arranges for the child processes.
    if (chdir(assetDir.c_str()) != 0) return 2;
    // A child that dies early must not take the bench with it.
    signal(SIGPIPE, SIG_IGN);

    std::fprintf(stderr, "olvend-bench: in-process figures, %d repetitions each...\n", runs);
    // The names are the keys by which the table looks up its medians below. One that does not
    // match there gives a "?" row, not an error.
    const std::pair<const char*, void (*)(benchmark::State&)> cases[] = {
        {"baseline_frame", baselineFrame},
        {"game_title", gameTitle},
        {"game_room_walking", gameRoomWalking},
        {"game_room_message", gameRoomMessage},
        {"game_ending", gameEnding},
        {"game_update", gameUpdate},
        {"game_room_walking_full_screen", gameRoomWalkingFullScreen},
        {"baseline_frame_full_screen", baselineFrameFullScreen},
    };
    for (const auto& c : cases) {
        // Each repetition runs for at least 0.3 s and yields one sample, so a median is taken over
        // `runs` samples.
        benchmark::RegisterBenchmark(c.first, c.second)
            ->Unit(benchmark::kMicrosecond)
            ->MinTime(0.3)
            ->Repetitions(runs)
            ->DisplayAggregatesOnly(false);
    }
    // Shows the library the program name alone, so that it does not try to read the folder
    // arguments as its own flags.
    int benchArgc = 1;
    benchmark::Initialize(&benchArgc, argv);
    MedianCollector collector;
    // The collector takes the place of the console reporter, so the library's own result lines
    // stay out of the output.
    benchmark::RunSpecifiedBenchmarks(&collector);
    auto us = [&](const char* name) { return collector.median(name); };

    // The estimate counts seven processes per round, five on the first display and two on the
    // large one, at about 12 s each: 420 s for five rounds.
    std::fprintf(stderr, "olvend-bench: whole-process figures under Xvfb, %d runs of each (about %d s)...\n", runs,
                 runs * 7 * 12);
    // The process id in the name keeps two benches running at once from sharing a log.
    const std::string log = "/tmp/olvend-bench-" + std::to_string(getpid()) + ".log";
    const Xvfb xvfb = startXvfb("1920x1080x24");
    // Started before any measured process, because they find the server through the environment
    // they inherit. Without it the bench goes on, after a warning that start times are affected.
    SoundServer sound = startSoundServer();
    if (sound.pid <= 0) {
        std::fprintf(stderr,
                     "olvend-bench: no PulseAudio server could be started: the game's start includes "
                     "SDL's attempt to reach one\n");
    }
    std::vector<ProcessFigures> gameRuns, baseRuns, stillRuns, fullRuns, baseFullRuns, largeRuns, baseLargeRuns;
    if (xvfb.display.empty()) {
        std::fprintf(stderr, "olvend-bench: could not start Xvfb\n");
    } else {
        const std::vector<std::string> gameArgs = {binDir + "/olvend-bench-window",
                                                   std::string(OLVEND_BENCH_DIR) + "/play_10s.txt"};
        const std::vector<std::string> baseArgs = {binDir + "/olvend-baseline-window", assetDir, fontFile};
        const std::vector<std::string> stillArgs = {binDir + "/olvend-bench-window",
                                                    std::string(OLVEND_BENCH_DIR) + "/title_10s.txt"};
        const std::vector<std::string> fullArgs = {binDir + "/olvend-bench-window", "--full-screen",
                                                   std::string(OLVEND_BENCH_DIR) + "/play_10s.txt"};
        const std::vector<std::string> baseFullArgs = {binDir + "/olvend-baseline-window", "--full-screen", assetDir,
                                                       fontFile};
        for (int run = 0; run < runs; ++run) {
            // Alternating which goes first evens out any drift of the machine.
            for (int which = 0; which < 2; ++which) {
                // Round 0 runs the game and then the baseline, round 1 the baseline and then the
                // game.
                const bool gameNow = (which == 0) == (run % 2 == 0);
                const ProcessFigures figures = measureProcess(gameNow ? gameArgs : baseArgs, xvfb.display, log);
                if (!figures.ok)
                    std::fprintf(stderr, "olvend-bench: a %s run failed (see %s)\n", gameNow ? "game" : "baseline",
                                 log.c_str());
                (gameNow ? gameRuns : baseRuns).push_back(figures);
            }
            // The still title and the full-screen runs are single measurements in each round,
            // spread over the rounds like the pair above.
            const ProcessFigures still = measureProcess(stillArgs, xvfb.display, log);
            if (!still.ok) std::fprintf(stderr, "olvend-bench: a still-title run failed (see %s)\n", log.c_str());
            stillRuns.push_back(still);
            const ProcessFigures full = measureProcess(fullArgs, xvfb.display, log);
            if (!full.ok) std::fprintf(stderr, "olvend-bench: a full-screen run failed (see %s)\n", log.c_str());
            fullRuns.push_back(full);
            const ProcessFigures baseFull = measureProcess(baseFullArgs, xvfb.display, log);
            if (!baseFull.ok)
                std::fprintf(stderr, "olvend-bench: a full-screen baseline run failed (see %s)\n", log.c_str());
            baseFullRuns.push_back(baseFull);
        }
        kill(xvfb.pid, SIGTERM);
        waitpid(xvfb.pid, nullptr, 0);
        // Full screen on a 4K display, the game and the baseline.
        const Xvfb large = startXvfb("3840x2160x24");
        // If the large display did not start, no round runs. The lists stay empty and their rows
        // show "?".
        for (int run = 0; run < runs && !large.display.empty(); ++run) {
            largeRuns.push_back(measureProcess(fullArgs, large.display, log));
            baseLargeRuns.push_back(measureProcess(baseFullArgs, large.display, log));
        }
        // Asks for the pid, not the display: a server that started but did not report its number
        // has to be stopped as well.
        if (large.pid > 0) {
            kill(large.pid, SIGTERM);
            waitpid(large.pid, nullptr, 0);
        }
    }
    stopSoundServer(sound);
    // The median of one figure over the successful runs, chosen by a pointer to member. With five
    // runs of which one failed, it averages the middle two of four. No successful run gives NaN.
    auto med = [](const std::vector<ProcessFigures>& all, double ProcessFigures::*field) {
        std::vector<double> values;
        for (const ProcessFigures& f : all) {
            if (f.ok) values.push_back(f.*field);
        }
        return median(values);
    };

    std::vector<Row> rows;
    // Shared by the four scenes drawn at 800x600. The full-screen scene below has its own
    // baseline, since many more pixels are copied there.
    const double base = us("baseline_frame");
    rows.push_back(ratioRow("frame, offscreen, title (us)", us("game_title"), base, 1, 1.15));
    rows.push_back(ratioRow("frame, offscreen, room walking (us)", us("game_room_walking"), base, 1, 1.15));
    rows.push_back(ratioRow("frame, offscreen, room message+prompt (us)", us("game_room_message"), base, 1, 1.15));
    rows.push_back(ratioRow("frame, offscreen, ending page (us)", us("game_ending"), base, 1, 1.15));
    rows.push_back(ratioRow("frame, offscreen, room walking, full screen 1920x1080 (us)",
                            us("game_room_walking_full_screen"), us("baseline_frame_full_screen"), 1, 1.15));
    // The baseline has no update step to compare with, so this row is held to an absolute limit in
    // microseconds.
    const double update = us("game_update");
    rows.push_back({"update alone, recorded face (us)", fixed(update, 3), "-", "-", "< 2 us",
                    std::isnan(update) ? "?"
                    : update < 2.0     ? "yes"
                                       : "NO"});
    rows.push_back(ratioRow("start to first presented frame, Xvfb (ms)", med(gameRuns, &ProcessFigures::startMs),
                            med(baseRuns, &ProcessFigures::startMs), 1, 1.5));
    // Reported without a target; the full-screen rows further down do set one for memory.
    const double gameRss = med(gameRuns, &ProcessFigures::peakMiB), baseRss = med(baseRuns, &ProcessFigures::peakMiB);
    rows.push_back({"peak RSS after 10 s of play (MiB)", fixed(gameRss, 1), fixed(baseRss, 1),
                    fixed(gameRss / baseRss, 2) + "x", "-", "-"});
    rows.push_back(ratioRow("CPU per second of play at 60 fps (cores)", med(gameRuns, &ProcessFigures::cpuCore),
                            med(baseRuns, &ProcessFigures::cpuCore), 3, 1.2));
    // The title is set against the same baseline runs as the moving room, as the baseline does the
    // same work whatever the game shows.
    const double stillCpu = med(stillRuns, &ProcessFigures::cpuCore), roomCpu = med(gameRuns, &ProcessFigures::cpuCore);
    rows.push_back(ratioRow("CPU per second on a still title at 60 fps (cores)", stillCpu,
                            med(baseRuns, &ProcessFigures::cpuCore), 3, 1.2));
    // Both figures are the game's own here: the "baseline" column holds the moving room. The still
    // title has to cost strictly less, so an equal figure is a NO.
    rows.push_back({"CPU per second: still title | moving room (cores)", fixed(stillCpu, 3), fixed(roomCpu, 3),
                    fixed(stillCpu / roomCpu, 2) + "x", "< 1.00x",
                    std::isnan(stillCpu / roomCpu) ? "?"
                    : stillCpu < roomCpu           ? "yes"
                                                   : "NO"});
    // Switched to full screen: the game against the baseline covering the
    // same display, and the time from the switch to the first frame drawn
    // at the display's own pixels.
    for (const auto& [size, game, bare, sharpLimit] : {std::tuple{"1920x1080", &fullRuns, &baseFullRuns, 250.0},
                                                       std::tuple{"3840x2160", &largeRuns, &baseLargeRuns, 600.0}}) {
        rows.push_back(ratioRow(std::string("peak RSS after 10 s of play, full screen ") + size + " (MiB)",
                                med(*game, &ProcessFigures::peakMiB), med(*bare, &ProcessFigures::peakMiB), 1, 1.5));
        rows.push_back(ratioRow(std::string("CPU per second of play, full screen ") + size + " (cores)",
                                med(*game, &ProcessFigures::cpuCore), med(*bare, &ProcessFigures::cpuCore), 3, 1.2));
        // Taken from the game's runs alone, because the baseline prints neither "switch" nor
        // "sharp". It is judged against a limit in milliseconds that is larger for the larger
        // display.
        const double ms = med(*game, &ProcessFigures::sharpMs);
        rows.push_back({std::string("full screen ") + size + ": switch to the first sharp frame (ms)", fixed(ms, 1),
                        "-", "-", "<= " + fixed(sharpLimit, 0) + " ms",
                        std::isnan(ms)     ? "?"
                        : ms <= sharpLimit ? "yes"
                                           : "NO"});
    }
    // Checked in both directions: 59.6 passes, while 59.4 and 60.6 do not, since running too fast
    // is a pacing error too.
    const double gameFps = med(gameRuns, &ProcessFigures::fps), baseFps = med(baseRuns, &ProcessFigures::fps);
    rows.push_back({"achieved frame rate over 10 s (fps)", fixed(gameFps, 2), fixed(baseFps, 2),
                    fixed(gameFps / baseFps, 3) + "x", "60",
                    std::isnan(gameFps)               ? "?"
                    : std::fabs(gameFps - 60.0) < 0.5 ? "yes"
                                                      : "NO"});
    const double gameP50 = med(gameRuns, &ProcessFigures::p50), baseP50 = med(baseRuns, &ProcessFigures::p50);
    rows.push_back(
        {"frame time p50 (ms)", fixed(gameP50, 2), fixed(baseP50, 2), fixed(gameP50 / baseP50, 3) + "x", "-", "-"});
    // Compared with the ideal interval of 1000 / 60 ms and not with the baseline, so it passes
    // from about 15.67 to 17.67 ms.
    const double gameP99 = med(gameRuns, &ProcessFigures::p99), baseP99 = med(baseRuns, &ProcessFigures::p99);
    rows.push_back({"frame time p99 (ms)", fixed(gameP99, 2), fixed(baseP99, 2), fixed(gameP99 / baseP99, 3) + "x",
                    "16.67 +- 1",
                    std::isnan(gameP99)                         ? "?"
                    : std::fabs(gameP99 - 1000.0 / 60.0) <= 1.0 ? "yes"
                                                                : "NO"});

    std::printf(
        "\nOlvend beside a bare SDL2 loop (medians of %d; renderer: offscreen software in process, "
        "the window's own under Xvfb)\n\n",
        runs);
    printTable(rows);
    // Missed targets show in the table and not in the exit code, which tells just that the bench
    // ran to its end.
    return 0;
}
