// Where the browser's frames go: the page's canvas and Web Audio, through
// the page's side of the face (page_bridge.h).
#pragma once

#include "platform/backend.h"
#include "platform/still_screen.h"

namespace platform {

class WebOutput : public Output {
public:
    bool init() override { return true; }
    void shutdown() override;
    void clear() override;
    void present() override {}  // the page paints once per animation frame (show)
    int loadImage(const char* path) override;
    void drawImage(int x, int y, int image, bool transparent, bool mirrored) override;
    void setFontSize(int size) override;
    // Every type draws anti-aliased: a canvas has no switch for plain text,
    // and the game only ever asks for the anti-aliased type.
    void setFontType(int type) override { (void)type; }
    void drawText(int x, int y, const char* text, unsigned color) override;
    void prepareText(const char* text, unsigned color) override;
    void playMusic(const char* path, int playType) override;
    void stopMusic() override;

    // Paints the frame drawn last, unless it is the frame on the canvas
    // (still_screen.h) and nothing under it changed in the page (its size,
    // a picture come in).
    void show();

private:
    int fontSize_ = 16;
    StillScreen still_;
};

}  // namespace platform
