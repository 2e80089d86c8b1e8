// A log of kit calls with their arguments, one JSON array per call:
//   ["DrawString",320,450,"プレイ","#ffffff"]
// Images appear as the path they were loaded from (or -1), colours as
// "#rrggbb". Input calls are not logged: the script that fed them is the
// record of them. The format is read by people and by the tests, and printed
// by olvend-replay --trace.
#pragma once

#include <string>
#include <vector>

namespace platform {

struct JsonColor {
    unsigned code;
};
struct JsonImage {
    const char* path;
};  // nullptr for an invalid handle

class Recorder {
public:
    template <class... Args>
    void call(const char* name, const Args&... args) {
        std::string line = "[";
        appendString(line, name);
        ((line += ',', append(line, args)), ...);
        line += ']';
        calls_.push_back(std::move(line));
    }

    const std::vector<std::string>& calls() const { return calls_; }
    std::string joined() const;  // the calls separated by commas
    void clear() { calls_.clear(); }

    static void appendString(std::string& out, const char* text);  // as a JSON string

private:
    static void append(std::string& out, int value) { out += std::to_string(value); }
    static void append(std::string& out, const char* text) { appendString(out, text); }
    static void append(std::string& out, JsonColor color);
    static void append(std::string& out, JsonImage image);

    std::vector<std::string> calls_;
};

}  // namespace platform
