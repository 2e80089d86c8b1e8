// The kit operations, dispatched to the attached face and logged to the
// attached recorder. Results the game ignores are still given sensibly.
//
// Texts are recorded as the game gave them and handed to the face in the
// player's language (language/translation.h): the trace is the same in
// every language, and every face draws the same translation.
#include "platform/kit.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "language/translation.h"
#include "platform/backend.h"
#include "platform/problems.h"
#include "platform/scripted/recorder.h"

namespace platform {
namespace {

// The pointers are borrowed: nothing here deletes them, and each may be null, so every use tests
// first. Size and caption wait here until DxLib_Init hands them to the output.
struct Face {
    Input* input = nullptr;
    Output* output = nullptr;
    Recorder* recorder = nullptr;
    int width = 800;
    int height = 600;
    std::string caption;
};
Face face;

// A handle is an index into this table. It keeps the path for the recorder
// and the output's own image number. Filled at startup only.
struct Image {
    std::string path;
    int outputImage;
};
// Entries are only appended or cleared all together, so a handle keeps its meaning until attach,
// detach or DxLib_End empties the table.
std::vector<Image> images;

template <class... Args>
void record(const char* name, const Args&... args) {
    if (face.recorder != nullptr) face.recorder->call(name, args...);
}

// The result points into the table's own string. Use it at once: a later LoadGraph may move the
// strings. A handle outside the table gives a null path.
JsonImage imageRef(int handle) {
    if (handle < 0 || static_cast<std::size_t>(handle) >= images.size()) return {nullptr};
    return {images[static_cast<std::size_t>(handle)].path.c_str()};
}

// Recorded before the handle is checked, so a draw with handle -1 still appears in the trace
// although nothing is drawn.
int drawImage(const char* name, int x, int y, int handle, int transFlag, bool mirrored) {
    record(name, x, y, imageRef(handle), transFlag);
    if (handle < 0 || static_cast<std::size_t>(handle) >= images.size()) return -1;
    if (face.output != nullptr) {
        face.output->drawImage(x, y, images[static_cast<std::size_t>(handle)].outputImage, transFlag != 0, mirrored);
    }
    return 0;
}

}  // namespace

void attach(Input* input, Output* output, Recorder* recorder) {
    lang::reportMissingBy(reportProblem);
    face.input = input;
    face.output = output;
    face.recorder = recorder;
    // The stored image numbers belong to the previous output and would mean nothing to the new
    // one.
    images.clear();
}

// Translates through the same call as DrawString, so the text prepared is the one later drawn.
// Leaves no entry in the trace.
void prepareText(const char* text, unsigned color) {
    if (face.output != nullptr && text != nullptr) face.output->prepareText(lang::shownText(text), color);
}

void detach() {
    // Unlike attach, this also puts the size back to 800x600 and empties the caption.
    face = Face{};
    images.clear();
}

}  // namespace platform

using platform::face;
using platform::JsonColor;
using platform::record;

int ChangeWindowMode(int windowed) {
    record("ChangeWindowMode", windowed);
    return 0;
}

int SetGraphMode(int width, int height, int colorBits, int refreshRate) {
    record("SetGraphMode", width, height, colorBits, refreshRate);
    // Only remembered here. The output learns the size in DxLib_Init, so a call after that does
    // not reach it.
    face.width = width;
    face.height = height;
    return 0;
}

int SetMainWindowText(const char* caption) {
    record("SetMainWindowText", caption);
    face.caption = caption;
    return 0;
}

int DxLib_Init() {
    record("DxLib_Init");
    if (face.output == nullptr) return 0;
    // The output must know its size and caption before init. With no output attached, starting up
    // counts as success.
    face.output->configure(face.width, face.height, face.caption.c_str());
    return face.output->init() ? 0 : -1;
}

int ProcessMessage() {
    // Without an input the answer is the same as for a closed window, so a loop that waits for -1
    // ends instead of running on.
    if (face.input == nullptr) return -1;
    face.input->pollEvents();
    face.input->holdWhileUnfocused();
    // Asked last, so that a close noticed during either call above is reported by this same call.
    return face.input->closed() ? -1 : 0;
}

int DxLib_End() {
    record("DxLib_End");
    if (face.output != nullptr) face.output->shutdown();
    // Drops the handles once the output has shut down; the face itself stays attached until
    // detach.
    platform::images.clear();
    return 0;
}

int SetDrawScreen(int screen) {
    record("SetDrawScreen", screen);
    return 0;
}

int ClearDrawScreen() {
    record("ClearDrawScreen");
    if (face.output != nullptr) face.output->clear();
    return 0;
}

int ScreenFlip() {
    record("ScreenFlip");
    if (face.output != nullptr) face.output->present();
    return 0;
}

int LoadGraph(const char* path, int notUse3D) {
    record("LoadGraph", path, notUse3D);
    const int outputImage = face.output != nullptr ? face.output->loadImage(path) : -1;
    // A failed load takes no place in the table: if the second of three loads fails, the handles
    // are 0, -1 and 1. The output's own number is kept apart and need not equal the handle.
    if (outputImage < 0) return -1;
    platform::images.push_back({path, outputImage});
    return static_cast<int>(platform::images.size()) - 1;
}

int DrawGraph(int x, int y, int handle, int transFlag) {
    return platform::drawImage("DrawGraph", x, y, handle, transFlag, false);
}

int DrawTurnGraph(int x, int y, int handle, int transFlag) {
    return platform::drawImage("DrawTurnGraph", x, y, handle, transFlag, true);
}

int SetFontSize(int size) {
    record("SetFontSize", size);
    if (face.output != nullptr) face.output->setFontSize(size);
    return 0;
}

int ChangeFontType(int fontType) {
    record("ChangeFontType", fontType);
    if (face.output != nullptr) face.output->setFontType(fontType);
    return 0;
}

int DrawString(int x, int y, const char* text, unsigned color, unsigned /*edgeColor*/) {
    record("DrawString", x, y, text, JsonColor{color});
    if (face.output != nullptr) face.output->drawText(x, y, lang::shownText(text), color);
    return 0;
}

int DrawFormatString(int x, int y, unsigned color, const char* format, ...) {
    // Static so that a frame allocates nothing; the game's lines are short.
    static char text[1024];
    va_list args;
    va_start(args, format);
    // Cuts a longer line to 1023 characters and a terminator. The buffer is shared by all calls,
    // so its text lasts only until the next one.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    record("DrawFormatString", x, y, JsonColor{color}, text);
    // The translation is looked up by the finished text, not by the format: "x%d" with 3 is looked
    // up as "x3".
    if (face.output != nullptr) face.output->drawText(x, y, lang::shownText(text), color);
    return 0;
}

int GetHitKeyStateAll(char keyStateBuf[256]) {
    if (face.input == nullptr) {
        // Cleared so that a caller who ignores the result sees no key held rather than what the
        // buffer contained before.
        std::memset(keyStateBuf, 0, 256);
        return -1;
    }
    face.input->readKeys(keyStateBuf);
    return 0;
}

int GetJoypadInputState(int inputType) { return face.input != nullptr ? face.input->readPad(inputType) : 0; }

int PlayMusic(const char* path, int playType) {
    record("PlayMusic", path, playType);
    if (face.output != nullptr) face.output->playMusic(path, playType);
    return 0;
}

int StopMusic() {
    record("StopMusic");
    if (face.output != nullptr) face.output->stopMusic();
    return 0;
}
