// Every text the game can show, and where the playthroughs draw it: the
// screen, the place, and how far to the right its lines may run. Both the
// template's notes for translators (olvend-texts --pot) and the test that
// every translation fits its place read it from here.
#pragma once

#include <string>
#include <vector>

namespace platform {
class TextCollector;
}

namespace texts {

// What stands to the right of a text on some of its rows: another text
// (a prompt's answers beside a message) or a picture (the keys on the
// how-to-play screen).
struct Beside {
    int left;
    int top;
    int bottom;
};

struct Place {
    int screen;  // the game's ScreenId
    int x;
    int y;
    int right;                   // the x its lines must end by, whatever stands beside them
    std::vector<Beside> beside;  // what stands beside some rows

    // Where the line whose top is `top` must end.
    int rightAt(int top) const;
};

struct GameText {
    std::string text;           // the Japanese, as the game draws it
    std::vector<Place> places;  // each distinct place it was drawn at, in the order met
};

// The right edges of the rooms: the title picture's panel (inner edge at
// x 506) and, for the pause menu, the room's frame (546), each less a few
// pixels of margin; the screen's edge; the gap kept before the answers
// beside a message.
inline constexpr int kTitleMenuRight = 506 - 6;
inline constexpr int kPauseMenuRight = 546 - 6;
inline constexpr int kScreenRight = 800;
inline constexpr int kGapBeforeAnswers = 12;
// A text's lines: each this high, this far below the one before.
inline constexpr int kLineHeight = 28;
inline constexpr int kLineAdvance = 29;
// The rows a text may take, as far as any translation goes.
inline constexpr int kMostLines = 4;

// Plays startup alone (where every fixed text is prepared), then each
// script (its text, not its file name), in the language shown now, into
// `output`. False with `error` set when a script cannot be read or the game
// does not start.
bool playInto(const std::vector<std::string>& scripts, platform::TextCollector& output, std::string& error);

// Plays startup, then each script (its text, not its file name), in
// Japanese, and gathers every text met, prepared or drawn, in the order
// first met. False with `error` set when a script cannot be read or the
// game does not start.
bool playTexts(const std::vector<std::string>& scripts, std::vector<GameText>& found, std::string& error);

// The scripted playthroughs of tests/scripts, read.
std::vector<std::string> playthroughScripts(const std::string& sourceDir);

// "the title screen", "the room"...: a screen's name, for the notes.
const char* screenName(int screen);

}  // namespace texts
