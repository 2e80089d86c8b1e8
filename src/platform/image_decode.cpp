#include "platform/image_decode.h"

#include <SDL_image.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/image_header.h"

namespace platform {
namespace {

// libpng, under SDL_image, prints its errors and warnings straight to
// stderr before SDL_image reports the failure. A broken file is to give one
// line naming it, so the decoder's own words are caught here and folded into
// that line; on success its warnings (an odd colour profile...) are dropped.
class DecoderMessages {
public:
    DecoderMessages() {
        std::fflush(stderr);
        if (pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) return;
        saved_ = dup(STDERR_FILENO);
        if (saved_ < 0 || dup2(pipe_[1], STDERR_FILENO) < 0) restore();
    }
    ~DecoderMessages() { restore(); }

    // Stops catching and gives what was caught, without libpng's prefixes,
    // on one line.
    std::string finish() {
        std::fflush(stderr);
        std::string caught;
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            char buffer[512];
            ssize_t got = 0;
            while ((got = read(pipe_[0], buffer, sizeof buffer)) > 0) caught.append(buffer, static_cast<std::size_t>(got));
        }
        restore();
        std::string line;
        std::size_t at = 0;
        while (at < caught.size()) {
            std::size_t end = caught.find('\n', at);
            if (end == std::string::npos) end = caught.size();
            std::string part = caught.substr(at, end - at);
            at = end + 1;
            for (const char* prefix : {"libpng error: ", "libpng warning: "}) {
                if (part.rfind(prefix, 0) == 0) part.erase(0, std::strlen(prefix));
            }
            if (part.empty()) continue;
            if (!line.empty()) line += "; ";
            line += part;
        }
        return line;
    }

private:
    void restore() {
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
            saved_ = -1;
        }
        for (int& end : pipe_) {
            if (end >= 0) close(end);
            end = -1;
        }
    }

    int pipe_[2] = {-1, -1};
    int saved_ = -1;
};

}  // namespace

SDL_Surface* decodeImage(const char* path, int maxSide) {
    // A file whose header claims a size no texture can hold is refused
    // before the decoder allocates for it.
    int width = 0;
    int height = 0;
    if (imageSizeFromFile(path, width, height) && (width > maxSide || height > maxSide)) {
        std::fprintf(stderr, "olvend: cannot load image \"%s\": it claims %dx%d pixels, more than the %d allowed\n",
                     path, width, height, maxSide);
        return nullptr;
    }
    DecoderMessages decoder;
    SDL_Surface* loaded = IMG_Load(path);
    const std::string decoderSaid = decoder.finish();
    if (loaded == nullptr) {
        std::fprintf(stderr, "olvend: cannot load image \"%s\": %s%s%s%s\n", path, IMG_GetError(),
                     decoderSaid.empty() ? "" : " (", decoderSaid.c_str(), decoderSaid.empty() ? "" : ")");
    }
    return loaded;
}

}  // namespace platform
