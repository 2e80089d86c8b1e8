// The decoders under SDL_image and SDL_mixer (libpng, mpg123) print their
// own errors and notes straight to stderr before the library reports the
// failure. A broken file is to give one line naming it, so their words are
// caught while a file is opened and folded into that line; on success they
// are dropped (an odd colour profile, a resync in a stream that then plays).
#pragma once

#include <string>

namespace platform {

class DecoderMessages {
public:
    // Starts catching what is written to stderr.
    DecoderMessages();
    ~DecoderMessages();
    DecoderMessages(const DecoderMessages&) = delete;
    DecoderMessages& operator=(const DecoderMessages&) = delete;

    // Stops catching and gives what was caught on one line, without the
    // decoders' prefixes ("libpng error: ", "Note: "...), parts joined by "; ".
    std::string finish();

    // "" or " (what the decoder said)", to append to a message.
    static std::string aside(const std::string& said) { return said.empty() ? "" : " (" + said + ")"; }

private:
    void restore();

    int pipe_[2] = {-1, -1};
    int saved_ = -1;
};

}  // namespace platform
