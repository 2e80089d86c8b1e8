// olvend-texts: prints every text the game can draw, one per line, so that
// the web font is cut down to the characters the game really uses.
//
//   olvend-texts [SCRIPT ...]
//
// The game prepares each of its fixed texts at startup (platform::prepareText)
// so that no frame rasterises one for the first time; an output that keeps
// those texts therefore sees them all. To be safe, the scripted playthroughs
// given as arguments are also played, and every drawn text kept. Each
// distinct text is printed once, in the order first met; a text holding a
// line break spans two lines, which is harmless to a character set.
//
// Links only the game library: no SDL, no display, no pack (images are
// never opened).
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "main/game_loop.h"
#include "platform/backend.h"
#include "platform/recorded/script.h"

namespace {

class TextCollector : public platform::Output {
public:
    bool init() override { return true; }
    void shutdown() override {}
    void clear() override {}
    void present() override {}
    int loadImage(const char*) override { return images_++; }
    void drawImage(int, int, int, bool, bool) override {}
    void setFontSize(int) override {}
    void setFontType(int) override {}
    void drawText(int, int, const char* text, unsigned) override { keep(text); }
    void prepareText(const char* text, unsigned) override { keep(text); }
    void playMusic(const char*, int) override {}
    void stopMusic() override {}

    const std::vector<std::string>& texts() const { return texts_; }

private:
    void keep(const char* text) {
        if (text != nullptr && seen_.insert(text).second) texts_.emplace_back(text);
    }
    int images_ = 0;
    std::set<std::string> seen_;
    std::vector<std::string> texts_;
};

// Startup and the loop on one script (empty: startup alone, then closed).
bool play(const std::string& scriptText, const char* name, TextCollector& texts) {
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

}  // namespace

int main(int argc, char** argv) {
    TextCollector texts;
    if (!play("", "startup", texts)) return 1;
    for (int i = 1; i < argc; ++i) {
        std::ifstream file(argv[i]);
        if (!file) {
            std::fprintf(stderr, "olvend-texts: cannot open script \"%s\": %s\n", argv[i], std::strerror(errno));
            return 2;
        }
        std::stringstream content;
        content << file.rdbuf();
        if (!play(content.str(), argv[i], texts)) return 2;
    }
    for (const std::string& text : texts.texts()) std::printf("%s\n", text.c_str());
    return std::fflush(stdout) == 0 ? 0 : 1;
}
