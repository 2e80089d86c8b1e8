/*
 * Sends each problem line to the latest open ProblemLog, or to stderr when none is open. File
 * problems are also kept in a list until endGathering() hands it over and ends the keeping. All of
 * this is shared state without a lock, which is why callers stay on one thread.
 */
#include "platform/problems.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace platform {
namespace {

std::vector<FileProblem> kept;
bool gathering = kShowsProblemsBox;
ProblemLog* listening = nullptr;

}  // namespace

void reportProblem(const std::string& line) {
    if (listening != nullptr) {
        listening->lines_.push_back(line);
        return;
    }
    std::fprintf(stderr, "olvend: %s\n", line.c_str());
    std::fflush(stderr);
}

// Open logs form a chain through before_, so they must close in the reverse order of opening, or
// `listening` would end up pointing at a destroyed log.
ProblemLog::ProblemLog() : before_(listening) { listening = this; }

ProblemLog::~ProblemLog() { listening = before_; }

std::string ProblemLog::text() const {
    std::string all;
    for (const std::string& line : lines_) all += line + "\n";
    return all;
}

bool ProblemLog::has(const std::string& part) const {
    for (const std::string& line : lines_) {
        if (line.find(part) != std::string::npos) return true;
    }
    return false;
}

void reportFileProblem(const std::string& file, const std::string& line, const std::string& without) {
    reportProblem(line);
    if (!gathering) return;
    std::error_code error;
    // A lookup that fails also gives false, so that file is told as missing.
    const bool there = std::filesystem::exists(std::filesystem::path(std::u8string(file.begin(), file.end())), error);
    kept.push_back(FileProblem{file, !there, without});
}

std::vector<FileProblem> endGathering() {
    gathering = false;
    std::vector<FileProblem> problems;
    problems.swap(kept);
    return problems;
}

}  // namespace platform
