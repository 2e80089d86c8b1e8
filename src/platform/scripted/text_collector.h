// An output that draws nothing and keeps every text it is handed, drawn or
// prepared, each once, in the order first met: all the game can show. The
// lister of texts behind the web font (tools/fontsubset) and the
// translation tests play the game on it. Every image "loads" (a new handle
// each), so the game runs as it does with its pack, and none is opened.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/backend.h"

namespace platform {

class TextCollector : public Output {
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
    void keep(const char* text);

    int images_ = 0;
    std::set<std::string> seen_;
    std::vector<std::string> texts_;
};

}  // namespace platform
