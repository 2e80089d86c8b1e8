// Problems the game meets on its way (a file missing or broken, a device it
// cannot open) are each one line on stderr, on every platform. A program
// started from Explorer has no console, though, so on Windows the files that
// were missing or broken at start are also gathered, and the window shows
// them once in a message box before the title (see showsProblemsBox).
//
// Called from the main thread only, as the faces already do (what other
// threads find out waits for the main thread to say it).
#pragma once

#include <string>
#include <vector>

#include "language/phrases.h"

namespace platform {

// Whether this build shows the problems of the start in a message box: a
// Windows program's stderr goes nowhere its player can see. Elsewhere the
// line on stderr (or the browser's console) is all.
#ifdef _WIN32
inline constexpr bool kShowsProblemsBox = true;
#else
inline constexpr bool kShowsProblemsBox = false;
#endif

// A file the game could not use, as the message box tells it.
struct FileProblem {
    std::string file;     // as the game opened it: a path relative to the pack, or a full path
    bool missing = true;  // else it is there but could not be read
    std::string without;  // what the game does without it: "the game plays without text"
};

// What the game does without a file, as the box says it: in Japanese, the
// box's language translating it (context "problems").
using lang::phrase::kWithoutMusic;
using lang::phrase::kWithoutPicture;
using lang::phrase::kWithoutText;

// Writes "olvend: LINE" on stderr (or, while a ProblemLog is open, into it).
void reportProblem(const std::string& line);

// The same, for a file the game reads: the line on stderr, and (where the box
// is shown, until it has been) the file kept for the message box. `without`
// says what the game does instead.
void reportFileProblem(const std::string& file, const std::string& line, const std::string& without);

// The file problems kept so far, in the order they came; later ones go to
// stderr only (the box is shown once).
std::vector<FileProblem> endGathering();

// For tests that give the game a bad file on purpose: while one is open, the
// lines go into it instead of onto stderr, so the test can check that the
// problem was named and a passing run stays quiet. The latest one opened
// hears; closing it gives the lines back to the one before (or stderr).
class ProblemLog {
public:
    ProblemLog();
    ~ProblemLog();
    ProblemLog(const ProblemLog&) = delete;
    ProblemLog& operator=(const ProblemLog&) = delete;

    // Each line as reported, without "olvend: ".
    const std::vector<std::string>& lines() const { return lines_; }
    // All of them, one a line, for a test's failure message.
    std::string text() const;
    // Whether any line holds `part`.
    bool has(const std::string& part) const;
    // Forgets what was heard so far.
    void clear() { lines_.clear(); }

private:
    friend void reportProblem(const std::string& line);
    ProblemLog* before_;
    std::vector<std::string> lines_;
};

}  // namespace platform
