#include "platform/problems.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace platform {
namespace {

std::vector<FileProblem> kept;
bool gathering = kShowsProblemsBox;
ProblemLog* listening = nullptr;

// "font/ipag.ttf" for "C:\games\olvend\font/ipag.ttf" in "C:\games\olvend\",
// with backslashes throughout: how Explorer shows the player's own folder.
std::string shownName(const std::string& file, const std::string& folder) {
    std::string name = file;
    if (!folder.empty() && name.size() > folder.size() && name.compare(0, folder.size(), folder) == 0) {
        name.erase(0, folder.size());
        while (!name.empty() && (name.front() == '/' || name.front() == '\\')) name.erase(0, 1);
    }
    for (char& c : name) {
        if (c == '/') c = '\\';
    }
    return name;
}

}  // namespace

void reportProblem(const std::string& line) {
    if (listening != nullptr) {
        listening->lines_.push_back(line);
        return;
    }
    std::fprintf(stderr, "olvend: %s\n", line.c_str());
    std::fflush(stderr);
}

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
    const bool there = std::filesystem::exists(std::filesystem::path(std::u8string(file.begin(), file.end())), error);
    kept.push_back(FileProblem{file, !there, without});
}

std::vector<FileProblem> endGathering() {
    gathering = false;
    std::vector<FileProblem> problems;
    problems.swap(kept);
    return problems;
}

std::string problemsBoxText(const std::vector<FileProblem>& problems, const std::string& folder) {
    std::string text = problems.size() == 1 ? "A file of the game is missing or damaged:\n\n"
                                            : "Some files of the game are missing or damaged:\n\n";
    for (const FileProblem& problem : problems) {
        text += shownName(problem.file, folder) + (problem.missing ? " is missing: " : " cannot be read: ") +
                problem.without + ".\n";
    }
    text += problems.size() == 1 ? "\nThe game plays on without it. Unpacking the zip again puts it back."
                                 : "\nThe game plays on without them. Unpacking the zip again puts them back.";
    return text;
}

}  // namespace platform
