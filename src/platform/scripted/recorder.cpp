/*
 * Builds the JSON text behind Recorder::call(): strings, colours and images are each appended in
 * their own form to the line being made. joined() puts commas between the finished lines but no
 * outer brackets, so a caller wanting one JSON array adds them.
 */
#include "platform/scripted/recorder.h"

#include <cstdio>

namespace platform {

std::string Recorder::joined() const {
    std::string out;
    for (const std::string& call : calls_) {
        if (!out.empty()) out += ',';
        out += call;
    }
    return out;
}

void Recorder::appendString(std::string& out, const char* text) {
    out += '"';
    for (const char* p = text; *p != '\0'; ++p) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and pass for control
        // characters in the test below.
        const unsigned char c = static_cast<unsigned char>(*p);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    out += escaped;
                } else {
                    out += static_cast<char>(c);  // UTF-8 passes through unchanged
                }
        }
    }
    out += '"';
}

void Recorder::append(std::string& out, JsonColor color) {
    // Two quotes, the #, six digits and the terminator fill these 10 bytes exactly; the mask keeps
    // the digits at six.
    char hex[10];
    std::snprintf(hex, sizeof hex, "\"#%06x\"", color.code & 0xffffffu);
    out += hex;
}

void Recorder::append(std::string& out, JsonImage image) {
    if (image.path == nullptr) {
        out += "-1";
    } else {
        appendString(out, image.path);
    }
}

}  // namespace platform
