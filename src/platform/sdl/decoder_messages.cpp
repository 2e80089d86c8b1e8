#include "platform/sdl/decoder_messages.h"

#include <fcntl.h>
#include <unistd.h>
#ifdef _WIN32
#include <io.h>
#endif

#include <cstdio>
#include <cstring>

namespace platform {

namespace {

// Non-blocking where it can be: should a decoder say more than the pipe
// holds, the rest is lost rather than the game stuck. Windows' C library has
// no such pipe, but its decoders say little (stb_image nothing, mpg123 a few
// lines on opening a bad file): the pipe's 64 KiB are ample.
bool openPipe(int ends[2]) {
#ifdef _WIN32
    return _pipe(ends, 64 * 1024, _O_BINARY | _O_NOINHERIT) == 0;
#else
    return pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0;
#endif
}

}  // namespace

DecoderMessages::DecoderMessages() {
    std::fflush(stderr);
    if (!openPipe(pipe_)) return;
    saved_ = dup(STDERR_FILENO);
    if (saved_ < 0 || dup2(pipe_[1], STDERR_FILENO) < 0) restore();
}

DecoderMessages::~DecoderMessages() { restore(); }

std::string DecoderMessages::finish() {
    std::fflush(stderr);
    std::string caught;
    if (saved_ >= 0) {
        dup2(saved_, STDERR_FILENO);
        // With no writer left, reading ends at what was written.
        close(pipe_[1]);
        pipe_[1] = -1;
        char buffer[512];
        int got = 0;
        while ((got = static_cast<int>(read(pipe_[0], buffer, sizeof buffer))) > 0) caught.append(buffer, static_cast<std::size_t>(got));
    }
    restore();
    std::string line;
    std::size_t at = 0;
    while (at < caught.size()) {
        std::size_t end = caught.find('\n', at);
        if (end == std::string::npos) end = caught.size();
        std::string part = caught.substr(at, end - at);
        at = end + 1;
        for (const char* prefix : {"libpng error: ", "libpng warning: ", "Note: ", "Warning: ", "Error: "}) {
            if (part.rfind(prefix, 0) == 0) part.erase(0, std::strlen(prefix));
        }
        while (!part.empty() && (part.back() == '\r' || part.back() == ' ')) part.pop_back();
        if (part.empty()) continue;
        if (!line.empty()) line += "; ";
        line += part;
    }
    return line;
}

void DecoderMessages::restore() {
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

}  // namespace platform
