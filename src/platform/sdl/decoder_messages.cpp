#include "platform/sdl/decoder_messages.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace platform {

DecoderMessages::DecoderMessages() {
    std::fflush(stderr);
    // Non-blocking: should a decoder say more than the pipe holds, the rest
    // is lost rather than the game stuck.
    if (pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) return;
    saved_ = dup(STDERR_FILENO);
    if (saved_ < 0 || dup2(pipe_[1], STDERR_FILENO) < 0) restore();
}

DecoderMessages::~DecoderMessages() { restore(); }

std::string DecoderMessages::finish() {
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
