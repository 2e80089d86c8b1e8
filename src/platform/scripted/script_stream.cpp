// Reading a script from a stream (a file, standard input). Apart from
// script.cpp so that the browser build, which has no streams, links none.
#include <iterator>
#include <string>

#include "platform/scripted/script.h"

namespace platform {

bool parseScript(std::istream& in, Script& script, std::string& error) {
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return parseScript(std::string_view(text), script, error);
}

}  // namespace platform
