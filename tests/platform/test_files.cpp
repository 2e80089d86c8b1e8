/*
 * Gives the platform tests scratch files to work on and a way to run commands. Names become paths
 * in one directory, made on first use and shared by the whole process, so writing a name again
 * replaces the earlier file. Commands go through the shell and are read from a pipe until it
 * closes; standard error, when wanted apart, takes a detour through a scratch file.
 */
#include "test_files.h"

#include <SDL_image.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace testfiles {

const std::string& scratchDir() {
    static const std::string dir = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp") + "/olvend-platform-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        // atexit takes a plain function pointer, so the handler cannot capture the path. This
        // string is built before the handler is registered, hence destroyed after it has run.
        static std::string removeAtExit;
        removeAtExit = pattern;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(removeAtExit, ignored);
        });
        return pattern;
    }();
    return dir;
}

std::string scratchPath(const std::string& name) { return scratchDir() + "/" + name; }

void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void writeText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string saveSurface(const std::string& name, Kind kind, SDL_Surface* surface) {
    const std::string path = scratchPath(name);
    const int failed =
        kind == Kind::Jpeg ? IMG_SaveJPG(surface, path.c_str(), 100) : IMG_SavePNG(surface, path.c_str());
    // Freed before the result is checked, so the caller gives up the surface even when this
    // throws.
    SDL_FreeSurface(surface);
    if (failed != 0) throw std::runtime_error("cannot write " + path + ": " + IMG_GetError());
    return path;
}

// Returns -1 if the pipe cannot be opened or the command did not exit normally, such as when a
// signal ended it.
int run(const std::string& command, std::string& out, bool withStderr) {
    out.clear();
    const std::string full = command + (withStderr ? " 2>&1" : "");
    FILE* pipe = popen(full.c_str(), "r");
    if (pipe == nullptr) return -1;
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int run(const std::string& command, std::string& out, std::string& err) {
    const std::string errPath = scratchPath("stderr.txt");
    // The parentheses make the redirection cover every command of a list like "cd x && tool", not
    // just the last.
    const int status = run("(" + command + ") 2>" + errPath, out);
    std::ifstream in(errPath, std::ios::binary);
    err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return status;
}

int gameLines(const std::string& said) {
    std::istringstream in(said);
    int count = 0;
    // rfind from position 0 matches only a prefix at the start of the line.
    for (std::string line; std::getline(in, line);) count += line.rfind("olvend: ", 0) == 0 ? 1 : 0;
    return count;
}

}  // namespace testfiles
