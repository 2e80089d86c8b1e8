// olvend-texts: every text the game can draw, for the font subsets and the
// translators.
//
//   olvend-texts [--lang CODE] [SCRIPT ...]
//   olvend-texts --pot [SCRIPT ...]
//
// The game prepares each of its fixed texts at startup (platform::prepareText)
// so that no frame rasterises one for the first time; an output that keeps
// those texts therefore sees them all. To be safe, the scripted playthroughs
// given as arguments are also played, and every drawn text kept.
//
// Without --pot, each distinct text is printed once, in the order first
// met; with --lang and a language other than ja, as the player of that
// language is shown it: the Japanese, a tab, the translation, one text a
// line, a line break inside a text written \n and a backslash \\ (a text the
// language lacks is shown as its fallback, and named on stderr). With
// --pot, the translations' template (po/olvend.pot): every text the game
// draws, each with a note of where it stands and how far its lines may
// run, then the player's words outside the game (language/phrases.h).
//
// Links only the game library: no SDL, no display, no pack (images are
// never opened).
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "language/language_choice.h"
#include "language/phrases.h"
#include "language/translation.h"
#include "text_places.h"

namespace {

constexpr const char* kUsage = "usage: olvend-texts [--lang CODE | --pot] [SCRIPT ...]\n";

// A text on one line, as the tab-separated listing writes it.
std::string tableField(const std::string& text) {
    std::string field;
    for (const char c : text) {
        if (c == '\n') {
            field += "\\n";
        } else if (c == '\\') {
            field += "\\\\";
        } else {
            field += c;
        }
    }
    return field;
}

// A PO string: one line, or "" then one line a line of the text.
std::string poString(const std::string& text) {
    auto quoted = [](const std::string& part) {
        std::string out = "\"";
        for (const char c : part) {
            if (c == '"' || c == '\\') out += '\\';
            if (c == '\n') {
                out += "\\n";
            } else {
                out += c;
            }
        }
        return out + "\"";
    };
    if (text.find('\n') == std::string::npos) return quoted(text);
    std::string out = "\"\"";
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::size_t stop = end == std::string::npos ? text.size() : end + 1;
        out += '\n';
        out += quoted(text.substr(start, stop - start));
        start = stop;
    }
    return out;
}

// Where a text stands, for translators: each place it is drawn at and how
// many pixels its lines have there (at 28 pixels a character; a full-width
// character is 28 wide).
std::string placeNote(const texts::GameText& text) {
    std::string note;
    for (const texts::Place& place : text.places) {
        std::vector<int> rooms;
        for (int row = 0; row < texts::kMostLines; ++row) {
            rooms.push_back(place.rightAt(place.y + row * texts::kLineAdvance) - place.x);
        }
        std::string room;
        if (std::all_of(rooms.begin(), rooms.end(), [&](int r) { return r == rooms[0]; })) {
            room = "each line at most " + std::to_string(rooms[0]) + " px wide";
        } else {
            for (std::size_t row = 0; row < rooms.size(); ++row) {
                room += (row == 0 ? "line 1 at most " : ", line " + std::to_string(row + 1) + " ") +
                        std::to_string(rooms[row]) + (row == 0 ? " px wide" : "");
            }
        }
        const std::string line = std::string("#. In ") + texts::screenName(place.screen) + ", at x " +
                                 std::to_string(place.x) + ", y " + std::to_string(place.y) + ": " + room + ".";
        if (note.find(line) == std::string::npos) note += (note.empty() ? "" : "\n") + line;
    }
    return note.empty() ? "#. Prepared by the game, never drawn in the playthroughs." : note;
}

void printTemplate(const std::vector<texts::GameText>& found) {
    std::printf(
        "# The template of Olvend's translations: every text the game draws, then\n"
        "# the player's words outside the game. Written by olvend-texts --pot; do\n"
        "# not edit (docs/translating.md says how a language is added).\n"
        "msgid \"\"\n"
        "msgstr \"\"\n"
        "\"Project-Id-Version: olvend\\n\"\n"
        "\"Language: \\n\"\n"
        "\"MIME-Version: 1.0\\n\"\n"
        "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
        "\"Content-Transfer-Encoding: 8bit\\n\"\n"
        "\"Plural-Forms: nplurals=INTEGER; plural=EXPRESSION;\\n\"\n");
    for (const texts::GameText& text : found) {
        std::printf("\n%s\nmsgid %s\nmsgstr \"\"\n", placeNote(text).c_str(), poString(text.text).c_str());
    }
    for (unsigned i = 0; i < lang::kPhraseCount; ++i) {
        const lang::Phrase& phrase = lang::kPhrases[i];
        std::printf("\n#. %s\nmsgctxt %s\nmsgid %s\n", phrase.note, poString(phrase.context).c_str(),
                    poString(phrase.id).c_str());
        if (phrase.plural != nullptr) {
            std::printf("msgid_plural %s\nmsgstr[0] \"\"\nmsgstr[1] \"\"\n", poString(phrase.plural).c_str());
        } else {
            std::printf("msgstr \"\"\n");
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    int printed = lang::kJapanese;
    bool pot = false;
    int first = 1;
    if (argc > 1 && std::strcmp(argv[1], "--lang") == 0) {
        const auto named = argc > 2 ? lang::languageNamed(argv[2]) : std::nullopt;
        if (!named) {
            std::fprintf(stderr, "olvend-texts: --lang needs one of %s\n%s", lang::languageCodes().c_str(), kUsage);
            return 2;
        }
        printed = *named;
        first = 3;
    } else if (argc > 1 && std::strcmp(argv[1], "--pot") == 0) {
        pot = true;
        first = 2;
    }
    std::vector<std::string> scripts;
    for (int i = first; i < argc; ++i) {
        std::ifstream file(argv[i]);
        if (!file) {
            std::fprintf(stderr, "olvend-texts: cannot open script \"%s\": %s\n%s", argv[i], std::strerror(errno),
                         kUsage);
            return 2;
        }
        std::stringstream content;
        content << file.rdbuf();
        scripts.push_back(content.str());
    }
    // Played in Japanese, so that the texts met are the game's own.
    lang::setLanguage(lang::kJapanese);
    std::vector<texts::GameText> found;
    std::string error;
    if (!texts::playTexts(scripts, found, error)) {
        std::fprintf(stderr, "olvend-texts: %s\n", error.c_str());
        return 2;
    }
    if (pot) {
        printTemplate(found);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    lang::setLanguage(printed);
    for (const texts::GameText& text : found) {
        if (printed == lang::kJapanese) {
            std::printf("%s\n", text.text.c_str());
        } else {
            std::printf("%s\t%s\n", tableField(text.text).c_str(),
                        tableField(lang::shownText(text.text.c_str())).c_str());
        }
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
