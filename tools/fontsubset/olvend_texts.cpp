// olvend-texts: prints every text the game can draw, one per line, so that
// the web font is cut down to the characters the game really uses.
//
//   olvend-texts [--lang ja|en] [SCRIPT ...]
//
// The game prepares each of its fixed texts at startup (platform::prepareText)
// so that no frame rasterises one for the first time; an output that keeps
// those texts therefore sees them all. To be safe, the scripted playthroughs
// given as arguments are also played, and every drawn text kept. Each
// distinct text is printed once, in the order first met; a text holding a
// line break spans two lines, which is harmless to a character set.
//
// With --lang en each text is printed with its English, as the translation
// table holds them (src/language/english.tsv): the Japanese, a tab,
// the English, one text a line, a line break inside a text written \n and a
// backslash \\. A text the table lacks is printed with its Japanese in the
// English's place, and named on stderr. --lang ja (the default, whatever the
// locale) prints the texts alone.
//
// Links only the game library: no SDL, no display, no pack (images are
// never opened).
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "language/language_choice.h"
#include "language/translation.h"
#include "main/game_loop.h"
#include "platform/backend.h"
#include "platform/scripted/script.h"
#include "platform/scripted/text_collector.h"

namespace {

// Startup and the loop on one script (empty: startup alone, then closed).
bool play(const std::string& scriptText, const char* name, platform::TextCollector& texts) {
    platform::Script script;
    std::string error;
    std::istringstream in(scriptText);
    if (!platform::parseScript(in, script, error)) {
        std::fprintf(stderr, "olvend-texts: %s: %s\n", name, error.c_str());
        return false;
    }
    platform::ScriptInput input(std::move(script));
    platform::attach(&input, &texts);
    const GameRun run = runGame();
    platform::detach();
    return run.started;
}

// A text on one line, as the translation table writes it.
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

}  // namespace

int main(int argc, char** argv) {
    platform::Language printed = platform::Language::Japanese;
    int first = 1;
    if (argc > 1 && std::strcmp(argv[1], "--lang") == 0) {
        const auto named = argc > 2 ? platform::languageNamed(argv[2]) : std::nullopt;
        if (!named) {
            std::fprintf(stderr,
                         "olvend-texts: --lang needs ja or en\nusage: olvend-texts [--lang ja|en] [SCRIPT ...]\n");
            return 2;
        }
        printed = *named;
        first = 3;
    }
    // Played in Japanese, so that the texts met are the game's own.
    platform::setLanguage(platform::Language::Japanese);
    platform::TextCollector texts;
    if (!play("", "startup", texts)) return 1;
    for (int i = first; i < argc; ++i) {
        std::ifstream file(argv[i]);
        if (!file) {
            std::fprintf(stderr, "olvend-texts: cannot open script \"%s\": %s\n", argv[i], std::strerror(errno));
            return 2;
        }
        std::stringstream content;
        content << file.rdbuf();
        if (!play(content.str(), argv[i], texts)) return 2;
    }
    platform::setLanguage(printed);
    for (const std::string& text : texts.texts()) {
        if (printed == platform::Language::Japanese) {
            std::printf("%s\n", text.c_str());
        } else {
            std::printf("%s\t%s\n", tableField(text).c_str(), tableField(platform::shownText(text.c_str())).c_str());
        }
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
