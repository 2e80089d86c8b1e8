/*
 * Plays the game over scripted input and works out, for every text it draws, which places it is
 * drawn at and how far right its rows may run there. playInto feeds each script through the
 * platform layer into a collector; playTexts passes a PlaceCollector, which files the drawn texts
 * by frame, and afterwards turns each drawing into a Place by looking at what else shares its
 * frame. Place::rightAt then answers for a single row. The runs share the global game state, so it
 * is reset around each one.
 */
#include "text_places.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <tuple>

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
    // The screen is read as the frame is cleared, so everything drawn until the next clear counts
    // as drawn on that screen.
    void clear() override { frames.push_back({game.screen, {}}); }
    void drawText(int x, int y, const char* text, unsigned color) override {
        platform::TextCollector::drawText(x, y, text, color);
        // A text drawn before the first clear is still kept by the base collector, but gets no
        // place.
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

// The pictures painted beside the how-to-play lines (tools/assetgen's
// chalk keys): the arrow keys, Enter, X and the pad.
constexpr struct {
    int screen;
    Beside picture;
} kPicturesBeside[] = {
    {HowToPlay, {560, 86, 126}},  {HowToPlay, {515, 132, 171}}, {HowToPlay, {620, 238, 294}},
    {HowToPlay, {660, 338, 382}}, {HowToPlay, {470, 456, 540}},
};

// Where a text's room ends on its frame: the menu's box, or the screen's
// edge; and what stands beside its rows: the other texts further right (a
// prompt's answers beside a message) and the screen's pictures. The pause
// menu's note ("no saving") is no entry: like the Japanese it may run past
// the room's frame.
Place placeOf(const PlaceCollector::Frame& frame, const Drawn& text) {
    Place place{frame.screen, text.x, text.y, kScreenRight, {}};
    if (frame.screen == Title) place.right = kTitleMenuRight;
    // On the pause screen only texts in this upper left area are held to the menu's edge; others
    // there keep the screen's edge.
    if (frame.screen == Pause && text.x <= 330 && text.y <= 300) place.right = kPauseMenuRight;
    for (const Drawn& other : frame.drawn) {
        if (other.x > text.x) {
            // The bottom is exclusive: a two-line text at y 100 ends at 100 + 29 + 28 = 157.
            place.beside.push_back({other.x, other.y, other.y + kLineAdvance * (other.lines - 1) + kLineHeight});
        }
    }
    for (const auto& picture : kPicturesBeside) {
        if (picture.screen == frame.screen && picture.picture.left > text.x) place.beside.push_back(picture.picture);
    }
    // Sorted so that samePlace, which compares the lists in order, does not depend on the order of
    // drawing.
    std::sort(place.beside.begin(), place.beside.end(), [](const Beside& a, const Beside& b) {
        return std::tie(a.left, a.top, a.bottom) < std::tie(b.left, b.top, b.bottom);
    });
    return place;
}

bool samePlace(const Place& a, const Place& b) {
    auto key = [](const Beside& s) { return std::tie(s.left, s.top, s.bottom); };
    return a.screen == b.screen && a.x == b.x && a.y == b.y && a.right == b.right &&
           std::equal(a.beside.begin(), a.beside.end(), b.beside.begin(), b.beside.end(),
                      [&](const Beside& s, const Beside& t) { return key(s) == key(t); });
}

}  // namespace

// The nearest neighbour overlapping the row wins. On the how-to-play screen a row with top 110
// covers 110 to 138 and meets the pictures at 560 and 515, so it must end by 515 - 12 = 503. A
// neighbour starting less than 12 pixels right of the text puts this edge left of the text's own
// x.
int Place::rightAt(int top) const {
    int edge = right;
    for (const Beside& other : beside) {
        if (other.top < top + kLineHeight && top < other.bottom) edge = std::min(edge, other.left - kGapBeforeAnswers);
    }
    return edge;
}

bool playInto(const std::vector<std::string>& scripts, platform::TextCollector& output, std::string& error) {
    std::vector<std::string> all{""};
    all.insert(all.end(), scripts.begin(), scripts.end());
    for (const std::string& text : all) {
        // Scripts are parsed one at a time, so when a later one fails, output already holds the
        // texts of those before it.
        platform::Script script;
        std::istringstream in(text);
        if (!platform::parseScript(in, script, error)) return false;
        platform::ScriptInput input(std::move(script));
        game = GameState{};
        platform::attach(&input, &output);
        const GameRun run = runGame();
        // Detached before the result is checked, so that a failed start does not leave the
        // platform pointing at this iteration's input either.
        platform::detach();
        game = GameState{};
        if (!run.started) {
            error = "the game did not start";
            return false;
        }
    }
    return true;
}

bool playTexts(const std::vector<std::string>& scripts, std::vector<GameText>& found, std::string& error) {
    PlaceCollector output;
    if (!playInto(scripts, output, error)) return false;
    // Cleared only after the playing has succeeded; on failure the caller's list is left as it
    // was.
    found.clear();
    std::map<std::string, std::size_t> index;
    for (const std::string& text : output.texts()) {
        index[text] = found.size();
        found.push_back({text, {}});
    }
    for (const PlaceCollector::Frame& frame : output.frames) {
        for (const Drawn& drawn : frame.drawn) {
            const Place place = placeOf(frame, drawn);
            // Needs the collector's texts() to hold every drawn text, since at() throws for a
            // missing one. The reference stays valid because found no longer grows here.
            std::vector<Place>& places = found[index.at(drawn.text)].places;
            const bool known =
                std::any_of(places.begin(), places.end(), [&](const Place& p) { return samePlace(p, place); });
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
    // Directory iteration has no set order; sorting makes the order in which texts are first met
    // repeatable.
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
