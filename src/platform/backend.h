// What stands behind the kit operations of platform/kit.h.
//
// A face is split in two so that they can be mixed: where the frames come
// from (an Input: the real window's events, or a script) and where they go
// (an Output: a window, an offscreen surface, or nowhere). A Recorder can be
// attached beside them to log every call with its arguments.
//
// Called by: the game's entry point, the tools and the tests, once before
// startup (platform::attach) and once after shutdown (platform::detach).
#pragma once

#include <string>

namespace platform {

// At each loop test, before the frame it admits, ProcessMessage polls the
// events, then holds while the window is in the background, then asks
// whether the window has been closed.
class Input {
public:
    virtual ~Input() = default;
    // Takes in what happened since the last loop test: keys, pad, the
    // window's own events (a close, a resize, the focus).
    virtual void pollEvents() = 0;
    // Returns once the window has the focus back (or has been closed): in
    // the background no frame passes. At once where a face has no such wait.
    virtual void holdWhileUnfocused() {}
    // True once the window has been closed (or the script is used up).
    virtual bool closed() const = 0;
    virtual void readKeys(char keys[256]) = 0;
    virtual int readPad(int pad) = 0;
};

class Output {
public:
    virtual ~Output() = default;
    virtual void configure(int width, int height, const char* caption) {
        (void)width;
        (void)height;
        (void)caption;
    }
    virtual bool init() = 0;  // false on failure, with the reason on stderr
    virtual void shutdown() = 0;
    virtual void clear() = 0;
    virtual void present() = 0;
    // >= 0 for an image this output can draw, -1 (and a line on stderr) otherwise.
    virtual int loadImage(const char* path) = 0;
    virtual void drawImage(int x, int y, int image, bool transparent, bool mirrored) = 0;
    virtual void setFontSize(int size) = 0;
    virtual void setFontType(int type) = 0;
    virtual void drawText(int x, int y, const char* text, unsigned color) = 0;
    // Rasterises a text ahead of its first drawing, where the output caches
    // rasterised texts; nothing is drawn.
    virtual void prepareText(const char* text, unsigned color) {
        (void)text;
        (void)color;
    }
    virtual void playMusic(const char* path, int playType) = 0;
    virtual void stopMusic() = 0;
};

class Recorder;

// Puts a face behind the kit operations. Either pointer may be shared by one
// object (the real window is both). The recorder is optional.
void attach(Input* input, Output* output, Recorder* recorder = nullptr);
void detach();

}  // namespace platform
