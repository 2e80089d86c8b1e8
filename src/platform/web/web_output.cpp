#include "platform/web/web_output.h"

#include "platform/kit.h"
#include "platform/web/page_bridge.h"

namespace platform {

void WebOutput::shutdown() { olvend_page_stop_music(); }

// Each drawing goes to the page, which keeps the frame's list of calls, and
// to the still screen, which says whether the frame is the one on the canvas.
void WebOutput::clear() {
    olvend_page_clear();
    still_.clear();
}

int WebOutput::loadImage(const char* path) { return olvend_page_load_image(path); }

void WebOutput::drawImage(int x, int y, int image, bool transparent, bool mirrored) {
    if (image < 0) return;
    olvend_page_draw_image(image, x, y, transparent ? 1 : 0, mirrored ? 1 : 0);
    still_.drawImage(x, y, image, transparent, mirrored);
}

void WebOutput::setFontSize(int size) {
    if (size <= 0) return;
    fontSize_ = size;
    still_.setFontSize(size);
}

void WebOutput::drawText(int x, int y, const char* text, unsigned color) {
    if (text == nullptr || text[0] == '\0') return;
    olvend_page_draw_text(x, y, text, color & 0xffffffu, fontSize_);
    still_.drawText(x, y, text, color & 0xffffffu);
}

void WebOutput::prepareText(const char* text, unsigned color) {
    if (text != nullptr && text[0] != '\0') olvend_page_prepare_text(text, color & 0xffffffu, fontSize_);
}

void WebOutput::playMusic(const char* path, int playType) {
    if (path != nullptr) olvend_page_play_music(path, playType == DX_PLAYTYPE_LOOP ? 1 : 0);
}

void WebOutput::stopMusic() { olvend_page_stop_music(); }

void WebOutput::show() {
    if (still_.show(olvend_page_stale() != 0)) olvend_page_show();
}

}  // namespace platform
