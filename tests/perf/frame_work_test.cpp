// Once the game has started, a frame on the offscreen face allocates nothing,
// opens no file, rasterises no text and makes no texture: everything it draws
// was loaded or prepared at startup. Counted frame by frame over the scripted
// playthroughs, which between them show every screen and every prompt, at
// the picture's own size and scaled to a full HD screen (1.8 times, images
// filtered, texts rasterised at that size).
//
// The offscreen face plays no music, so the frames that call PlayMusic are
// held to zero like any other here. On the window's face such a frame opens
// the music file and decodes it, which is the one load the game makes after
// startup by design.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <fstream>
#include <ostream>
#include <string>

#include "main/game_loop.h"
#include "platform/kit.h"
#include "platform/offscreen/offscreen.h"
#include "platform/scripted/script.h"
#include "state/game_state.h"
#include "work_counters.h"

namespace {

// The offscreen face, noting which prompt answers it was asked to draw. It
// compares against fixed strings only, so noting costs nothing counted.
class WatchedOffscreen : public platform::OffscreenOutput {
public:
    void drawText(int x, int y, const char* text, unsigned color) override {
        for (std::size_t i = 0; i < kPromptFirstItems.size(); ++i) {
            if (std::strcmp(text, kPromptFirstItems[i]) == 0) promptsShown[i] = true;
        }
        OffscreenOutput::drawText(x, y, text, color);
    }

    // The first answer of the bed's, the desk's and the door's prompt.
    static constexpr std::array<const char*, 3> kPromptFirstItems = {"はい", "する", "やめる"};
    std::array<bool, 3> promptsShown = {};
};

struct Offence {
    long long frame;
    perf::WorkCounts work;
};

// What a run saw: the frames that did work, the screens shown, the prompts.
struct RunReport {
    bool started = false;
    long long frames = 0;
    std::array<Offence, 16> offences{};  // the first few, enough to say where
    std::size_t offenceCount = 0;
    bool screenSeen[16] = {};
    std::array<bool, 3> promptsShown = {};
};

using FrameHook = void (*)(long long frame);

platform::Script readScript(const std::string& name) {
    const std::string path = std::string(OLVEND_SOURCE_DIR) + "/tests/scripts/" + name;
    std::ifstream file(path);
    platform::Script script;
    std::string error;
    EXPECT_TRUE(file.good()) << "cannot read " << path;
    EXPECT_TRUE(platform::parseScript(file, script, error)) << path << ": " << error;
    return script;
}

// Plays `scriptName` from a fresh start on the offscreen face and counts the
// work of every loop iteration, loop test included. `meddle`, when given,
// runs between frames: it lets a test do work the count must catch.
RunReport playCounted(const std::string& scriptName, FrameHook meddle = nullptr, SDL_Point outputSize = {0, 0}) {
    RunReport report;
    platform::ScriptInput input(readScript(scriptName));
    WatchedOffscreen output;
    output.useOutputSize(outputSize.x, outputSize.y);
    game = GameState{};
    platform::attach(&input, &output);

    perf::WorkCounts before;
    LoopHooks hooks;
    hooks.afterStartup = [&] { before = perf::workSoFar(); };
    hooks.afterFrame = [&](long long frame) {
        const perf::WorkCounts work = perf::workSoFar() - before;
        if (!work.none()) {
            if (report.offenceCount < report.offences.size()) report.offences[report.offenceCount] = {frame, work};
            ++report.offenceCount;
        }
        if (game.screen >= 0 && game.screen < 16) report.screenSeen[game.screen] = true;
        before = perf::workSoFar();
        if (meddle != nullptr) meddle(frame);
    };
    const GameRun run = runGame(hooks);
    platform::detach();
    report.started = run.started;
    report.frames = run.frames;
    report.promptsShown = output.promptsShown;
    return report;
}

std::string describe(const RunReport& report) {
    std::string text;
    for (std::size_t i = 0; i < report.offenceCount && i < report.offences.size(); ++i) {
        const Offence& o = report.offences[i];
        text += "\n  frame " + std::to_string(o.frame) + ": " + std::to_string(o.work.allocations) + " allocations, " +
                std::to_string(o.work.fileOpens) + " files opened, " + std::to_string(o.work.rasterisations) +
                " texts rasterised, " + std::to_string(o.work.textures) + " textures made";
    }
    if (report.offenceCount > report.offences.size()) text += "\n  ...";
    return text;
}

struct Playthrough {
    const char* script;
    SDL_Point outputSize;  // {0, 0}: the picture's own
};

void PrintTo(const Playthrough& p, std::ostream* os) {
    *os << p.script;
    if (p.outputSize.x != 0) *os << " at " << p.outputSize.x << "x" << p.outputSize.y;
}

class FrameWork : public testing::TestWithParam<Playthrough> {};

TEST_P(FrameWork, NoFrameAfterStartupAllocatesOpensRasterisesOrMakesTextures) {
    const RunReport report = playCounted(GetParam().script, nullptr, GetParam().outputSize);
    ASSERT_TRUE(report.started);
    ASSERT_GT(report.frames, 10);
    EXPECT_EQ(report.offenceCount, 0u) << report.offenceCount << " of " << report.frames
                                       << " frames did work that belongs to startup:" << describe(report);
}

INSTANTIATE_TEST_SUITE_P(
    Playthroughs, FrameWork,
    testing::Values(Playthrough{"menus.txt", {0, 0}}, Playthrough{"ending1_sleep.txt", {0, 0}},
                    Playthrough{"ending2_study.txt", {0, 0}}, Playthrough{"ending3_leave.txt", {0, 0}},
                    Playthrough{"menus.txt", {1920, 1080}}, Playthrough{"ending2_study.txt", {1920, 1080}}),
    [](const testing::TestParamInfo<Playthrough>& info) {
        std::string name = info.param.script;
        name = name.substr(0, name.find('.'));
        if (info.param.outputSize.x != 0) {
            name += "_at_" + std::to_string(info.param.outputSize.x) + "x" + std::to_string(info.param.outputSize.y);
        }
        return name;
    });

TEST(FrameWork, ThePlaythroughsShowEveryScreenAndEveryPrompt) {
    RunReport all;
    for (const char* script : {"menus.txt", "ending1_sleep.txt", "ending2_study.txt", "ending3_leave.txt"}) {
        const RunReport report = playCounted(script);
        for (int s = 0; s < 16; ++s) all.screenSeen[s] = all.screenSeen[s] || report.screenSeen[s];
        for (std::size_t p = 0; p < 3; ++p) all.promptsShown[p] = all.promptsShown[p] || report.promptsShown[p];
    }
    for (ScreenId screen : {Title, Title2, Title3, HowToPlay, Room, Pause, Clear1, Clear2, Clear3}) {
        EXPECT_TRUE(all.screenSeen[screen]) << "screen " << screen << " never shown";
    }
    for (std::size_t p = 0; p < 3; ++p) {
        EXPECT_TRUE(all.promptsShown[p]) << "prompt answer \"" << WatchedOffscreen::kPromptFirstItems[p]
                                         << "\" never drawn";
    }
}

// The counts themselves: work done between frames shows in the next frame.
struct SelfCheck {
    const char* what;
    long long frame;  // the work is done after this frame
    void (*work)();
    std::uint64_t perf::WorkCounts::*counter;  // what must count it (at least once)
    std::uint64_t perf::WorkCounts::*alsoCounter;
};

void allocate() {
    auto* volatile kept = new std::string(100, 'x');
    delete kept;
}
void drawUnprepared() { DrawString(0, 0, "準備されていない文字", GetColor(255, 255, 255)); }
void loadPicture() { LoadGraph("img/MAP.png"); }

TEST(FrameWork, CountsWorkDoneInAFrame) {
    const SelfCheck checks[] = {
        {"an allocation", 3, allocate, &perf::WorkCounts::allocations, &perf::WorkCounts::allocations},
        {"a text drawn without being prepared", 5, drawUnprepared, &perf::WorkCounts::rasterisations,
         &perf::WorkCounts::textures},
        {"a file opened", 2, loadPicture, &perf::WorkCounts::fileOpens, &perf::WorkCounts::textures},
    };
    static const SelfCheck* running = nullptr;
    for (const SelfCheck& check : checks) {
        running = &check;
        const RunReport report = playCounted("menus.txt", [](long long frame) {
            if (frame == running->frame) running->work();
        });
        ASSERT_GE(report.offenceCount, 1u) << check.what;
        EXPECT_EQ(report.offences[0].frame, check.frame + 1) << check.what;
        EXPECT_GE(report.offences[0].work.*check.counter, 1u) << check.what;
        EXPECT_GE(report.offences[0].work.*check.alsoCounter, 1u) << check.what;
    }
}

}  // namespace
