#include "text_places.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "main/game_loop.h"
#include "platform/backend.h"
#include "platform/scripted/script.h"
#include "platform/scripted/text_collector.h"
#include "state/game_state.h"

namespace texts {
namespace {

struct Drawn {
    int x;
    int y;
    int lines;
    std::string text;
};

// Keeps the texts as the collector does, and each frame's drawn texts with
// the screen they were drawn on.
class PlaceCollector : public platform::TextCollector {
public:
    void clear() override { frames.push_back({game.screen, {}}); }
    void drawText(int x, int y, const char* text, unsigned color) override {
        platform::TextCollector::drawText(x, y, text, color);
        if (frames.empty()) return;
        const int lines = 1 + static_cast<int>(std::count(text, text + std::char_traits<char>::length(text), '\n'));
        frames.back().drawn.push_back({x, y, lines, text});
    }
    struct Frame {
        int screen;
        std::vector<Drawn> drawn;
    };
    std::vector<Frame> frames;
};

// Where a text's room ends on its frame: the menu's box, or another text
// beside it on its rows (a prompt's answers beside a message), or the
// screen's edge. The pause menu's note ("no saving") is no entry: like the
// Japanese it may run past the room's frame.
int roomRight(const PlaceCollector::Frame& frame, const Drawn& text) {
    int right = kScreenRight;
    if (frame.screen == Title) right = kTitleMenuRight;
    if (frame.screen == Pause && text.x <= 330 && text.y <= 300) right = kPauseMenuRight;
    const int top = text.y;
    const int bottom = text.y + kLineAdvance * (text.lines - 1) + kLineHeight;
    for (const Drawn& other : frame.drawn) {
        const int otherBottom = other.y + kLineAdvance * (other.lines - 1) + kLineHeight;
        if (other.x > text.x && other.y < bottom && top < otherBottom) {
            right = std::min(right, other.x - kGapBeforeAnswers);
        }
    }
    return right;
}

}  // namespace

bool playTexts(const std::vector<std::string>& scripts, std::vector<GameText>& found, std::string& error) {
    PlaceCollector output;
    std::vector<std::string> all{""};  // startup alone first: it prepares every fixed text
    all.insert(all.end(), scripts.begin(), scripts.end());
    for (const std::string& text : all) {
        platform::Script script;
        std::istringstream in(text);
        if (!platform::parseScript(in, script, error)) return false;
        platform::ScriptInput input(std::move(script));
        game = GameState{};
        platform::attach(&input, &output);
        const GameRun run = runGame();
        platform::detach();
        if (!run.started) {
            error = "the game did not start";
            return false;
        }
    }
    found.clear();
    std::map<std::string, std::size_t> index;
    for (const std::string& text : output.texts()) {
        index[text] = found.size();
        found.push_back({text, {}});
    }
    for (const PlaceCollector::Frame& frame : output.frames) {
        for (const Drawn& drawn : frame.drawn) {
            const Place place{frame.screen, drawn.x, drawn.y, roomRight(frame, drawn)};
            std::vector<Place>& places = found[index.at(drawn.text)].places;
            const bool known = std::any_of(places.begin(), places.end(), [&](const Place& p) {
                return p.screen == place.screen && p.x == place.x && p.y == place.y && p.right == place.right;
            });
            if (!known) places.push_back(place);
        }
    }
    game = GameState{};
    return true;
}

std::vector<std::string> playthroughScripts(const std::string& sourceDir) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(sourceDir + "/tests/scripts")) {
        if (entry.path().extension() == ".txt") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    std::vector<std::string> scripts;
    for (const auto& file : files) {
        std::ifstream in(file);
        std::stringstream content;
        content << in.rdbuf();
        scripts.push_back(content.str());
    }
    return scripts;
}

const char* screenName(int screen) {
    constexpr struct {
        int screen;
        const char* name;
    } kNames[] = {
        {Title, "the title screen"},
        {Title2, "the closing screen"},
        {Title3, "the closing screen"},
        {HowToPlay, "the how-to-play screen"},
        {Room, "the room"},
        {Pause, "the pause menu"},
        {Clear1, "the ending of going to sleep"},
        {Clear2, "the ending of studying on"},
        {Clear3, "the ending of giving up"},
    };
    for (const auto& name : kNames) {
        if (name.screen == screen) return name.name;
    }
    return "a screen";
}

}  // namespace texts
