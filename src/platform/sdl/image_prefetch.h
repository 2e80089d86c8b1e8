// The window's images decoded beside its start.
//
// Making the window's renderer takes a good part of the time to the first
// frame (loading and starting the GL driver), and so does decoding the game's
// pictures, which needs no renderer. So as the window starts, a thread of its
// own decodes every picture in the image folder, and loading an image takes
// the decoded one instead of decoding it again. What the game never loads is
// freed at its first frame. Nothing is shown differently: a file the thread
// could not decode is decoded again when loaded, and reported then. The
// decoders' own messages are caught from stderr while they work, as when an
// image is loaded (decoder_messages.h): whoever starts the thread writes
// nothing to stderr until it has waited for it.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/sdl/canvas.h"

namespace platform {

class ImagePrefetch {
public:
    ImagePrefetch() = default;
    ImagePrefetch(const ImagePrefetch&) = delete;
    ImagePrefetch& operator=(const ImagePrefetch&) = delete;
    ~ImagePrefetch() { stop(); }

    // Starts decoding the pictures in `folder` (paths as "folder/name").
    void start(const char* folder);
    // Waits for the thread, then hands over the image decoded from exactly
    // `path`, if there is one.
    bool take(const char* path, PreparedImage& out);
    // Waits for the thread to finish.
    void wait() { join(); }
    // Waits for the thread and frees whatever was not taken.
    void stop();

private:
    struct Entry {
        std::string path;
        PreparedImage image;
    };
    void join();
    void decodeAll();

    // An SDL thread: SDL frees what it keeps per thread when its own end.
    SDL_Thread* worker_ = nullptr;
    std::vector<std::string> paths_;
    std::vector<Entry> entries_;
};

}  // namespace platform
