/*
 * Turns one moment of a run into JSON text for the trace. The frame line and the lone state object
 * both get their fields from one helper walking kStateFields, so names and order agree between
 * them. The functions only read the global game state, so the caller picks the moment by when it
 * calls.
 */
#include "main/trace.h"

#include "state/state_fields.h"

namespace {

// ,"holdZ":0,"holdMenu":0,... for every field of the game's state.
void appendFields(std::string& out) {
    for (const StateField& field : kStateFields) {
        out += ",\"";
        out += field.name;
        out += "\":";
        out += std::to_string(game.*field.member);
    }
}

const char* endName(LoopEnd end) {
    switch (end) {
        case LoopEnd::Quit: return "quit";
        case LoopEnd::Escape: return "escape";
        case LoopEnd::Closed: break;
    }
    return "closed";
}

}  // namespace

std::string traceFrameLine(long long frame, const platform::Recorder& recorder) {
    std::string line = "{\"frame\":" + std::to_string(frame);
    appendFields(line);
    line += ",\"calls\":[";
    line += recorder.joined();
    line += "]}\n";
    return line;
}

std::string stateObject() {
    std::string fields;
    appendFields(fields);
    // Each field is written with a comma in front, so the first character is a spare comma.
    // Overwriting it opens the object: ,"holdZ":0 becomes {"holdZ":0.
    fields[0] = '{';
    return fields + "}";
}

std::string traceEndLine(LoopEnd end, long long frames) {
    return std::string("{\"end\":\"") + endName(end) + "\",\"frames\":" + std::to_string(frames) + "}\n";
}
