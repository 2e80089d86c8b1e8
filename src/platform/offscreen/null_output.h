// An output that draws nothing and plays nothing, for offscreen replays and
// tests. It still opens and decodes every image, so that a missing or broken
// file gives -1 exactly as it would on screen.
#pragma once

#include "platform/backend.h"

namespace platform {

class NullOutput : public Output {
public:
    void configure(int width, int height, const char*) override {
        width_ = width;
        height_ = height;
    }
    bool init() override { return true; }
    void shutdown() override {}
    void clear() override {}
    void present() override {}
    int loadImage(const char* path) override;
    void drawImage(int, int, int, bool, bool) override {}
    void setFontSize(int) override {}
    void setFontType(int) override {}
    void drawText(int, int, const char*, unsigned) override {}
    void playMusic(const char*, int) override {}
    void stopMusic() override {}

private:
    int loaded_ = 0;
    int width_ = 0;  // the game's screen, as configured before init
    int height_ = 0;
};

}  // namespace platform
