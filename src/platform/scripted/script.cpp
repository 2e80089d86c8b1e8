/*
 * Turns script text into a list of steps and plays that list back as input, one frame per poll.
 * parseScript cuts the text into lines, and parseLine appends one step for each valid line that is
 * neither blank nor a comment. ScriptInput then walks the steps: pollEvents picks the step for the
 * coming frame, and readKeys and readPad report what it holds, so they yield nothing before the
 * first poll.
 */
#include "platform/scripted/script.h"

#include <algorithm>
#include <cstring>

#include "platform/keys.h"

namespace platform {
namespace {

struct ControlName {
    const char* name;
    int keyCode;  // -1 for a pad bit
    int padBit;
};

constexpr ControlName kControls[] = {
    {"Return", KEY_INPUT_RETURN, 0},
    {"Z", KEY_INPUT_Z, 0},
    {"X", KEY_INPUT_X, 0},
    {"Escape", KEY_INPUT_ESCAPE, 0},
    {"Up", KEY_INPUT_UP, 0},
    {"Down", KEY_INPUT_DOWN, 0},
    {"Left", KEY_INPUT_LEFT, 0},
    {"Right", KEY_INPUT_RIGHT, 0},
    {"W", KEY_INPUT_W, 0},
    {"A", KEY_INPUT_A, 0},
    {"S", KEY_INPUT_S, 0},
    {"D", KEY_INPUT_D, 0},
    {"pad:down", -1, PAD_INPUT_DOWN},
    {"pad:left", -1, PAD_INPUT_LEFT},
    {"pad:right", -1, PAD_INPUT_RIGHT},
    {"pad:up", -1, PAD_INPUT_UP},
    {"pad:a", -1, PAD_INPUT_2},
    {"pad:b", -1, PAD_INPUT_3},
};

// At most 12 digits keeps the value below 10^12, so the multiplication cannot overflow 64 bits.
// Zero is refused, even as "000", because a count of 0 marks a close step. On failure count may
// hold a partial value.
bool parseCount(const std::string& word, std::int64_t& count) {
    if (word.empty() || word.size() > 12) return false;
    count = 0;
    for (char c : word) {
        if (c < '0' || c > '9') return false;
        count = count * 10 + (c - '0');
    }
    return count >= 1;
}

}  // namespace

bool controlByName(const std::string& name, int& keyCode, int& padBit) {
    for (const ControlName& control : kControls) {
        if (name == control.name) {
            keyCode = control.keyCode;
            padBit = control.padBit;
            return true;
        }
    }
    return false;
}

namespace {

// The words of one line, split on spaces and tabs.
class Words {
public:
    explicit Words(std::string_view line) : rest_(line) {}
    bool next(std::string& word) {
        const std::size_t start = rest_.find_first_not_of(" \t\v\f\r");
        if (start == std::string_view::npos) return false;
        rest_.remove_prefix(start);
        // Without a later separator the search gives npos, the largest size_t, so min takes all
        // that remains.
        const std::size_t end = std::min(rest_.find_first_of(" \t\v\f\r"), rest_.size());
        word.assign(rest_.substr(0, end));
        rest_.remove_prefix(end);
        return true;
    }

private:
    std::string_view rest_;
};

bool parseLine(std::string_view line, int lineNumber, Script& script, std::string& error) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    Words words(line);
    std::string first;
    if (!words.next(first) || first[0] == '#') return true;
    ScriptStep step;
    if (first == "close") {
        std::string extra;
        if (words.next(extra)) {
            error = "line " + std::to_string(lineNumber) + ": 'close' takes nothing after it, found '" + extra + "'";
            return false;
        }
        script.steps.push_back(step);
        return true;
    }
    if (!parseCount(first, step.count)) {
        error = "line " + std::to_string(lineNumber) + ": expected a frame count of at least 1 or 'close', found '" +
                first + "'";
        return false;
    }
    std::string name;
    while (words.next(name)) {
        int keyCode = -1;
        int padBit = 0;
        if (!controlByName(name, keyCode, padBit)) {
            error = "line " + std::to_string(lineNumber) + ": unknown control '" + name + "'";
            return false;
        }
        // Pad controls carry -1 here and must stay out of the list, since readKeys uses its
        // entries as array indexes.
        if (keyCode >= 0) step.keys.push_back(keyCode);
        step.pad |= padBit;
    }
    script.steps.push_back(std::move(step));
    return true;
}

}  // namespace

// Steps are appended, so those read before a bad line stay in script after a false return.
bool parseScript(std::string_view text, Script& script, std::string& error) {
    int lineNumber = 1;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        if (!parseLine(text.substr(0, end), lineNumber, script, error)) return false;
        text.remove_prefix(end < text.size() ? end + 1 : end);
        ++lineNumber;
    }
    return true;
}

void ScriptInput::pollEvents() {
    if (closed_) return;
    // The first poll opens frame one and uses up nothing; each later poll charges the frame just
    // run. With the steps "2" and "close", polls one and two stay on the first step with 0 and 1
    // used, and poll three reaches 2, moves on and closes.
    if (started_) ++usedInStep_;
    started_ = true;
    while (step_ < script_.steps.size() && script_.steps[step_].count != 0 &&
           usedInStep_ >= script_.steps[step_].count) {
        ++step_;
        usedInStep_ = 0;
    }
    closed_ = step_ >= script_.steps.size() || script_.steps[step_].count == 0;
}

void ScriptInput::readKeys(char keys[256]) {
    std::memset(keys, 0, 256);
    if (closed_ || !started_ || step_ >= script_.steps.size()) return;
    for (int code : script_.steps[step_].keys) keys[code] = 1;
}

int ScriptInput::readPad(int pad) {
    if (pad != 1 || closed_ || !started_ || step_ >= script_.steps.size()) return 0;
    return script_.steps[step_].pad;
}

}  // namespace platform
