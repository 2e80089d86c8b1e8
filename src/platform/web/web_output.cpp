/*
 * Forwards drawing and music calls to the page's functions, dropping those with nothing to show or
 * play: a negative image, null or empty text, a null path. The font size is the one value kept
 * here; both text calls send it along, so it must be set before preparing a text as well as before
 * drawing it.
 */
#include "platform/web/web_output.h"

#include "platform/kit.h"
#include "platform/web/page_bridge.h"

namespace platform {

void WebOutput::shutdown() { olvend_page_stop_music(); }

void WebOutput::clear() { olvend_page_clear(); }

int WebOutput::loadImage(const char* path) { return olvend_page_load_image(path); }

void WebOutput::drawImage(int x, int y, int image, bool transparent, bool mirrored) {
    if (image >= 0) olvend_page_draw_image(image, x, y, transparent ? 1 : 0, mirrored ? 1 : 0);
}

void WebOutput::setFontSize(int size) {
    if (size > 0) fontSize_ = size;
}

void WebOutput::drawText(int x, int y, const char* text, unsigned color) {
    // The mask keeps the low 24 bits: 0xff0000ff goes out as 0x0000ff.
    if (text != nullptr && text[0] != '\0') olvend_page_draw_text(x, y, text, color & 0xffffffu, fontSize_);
}

void WebOutput::prepareText(const char* text, unsigned color) {
    if (text != nullptr && text[0] != '\0') olvend_page_prepare_text(text, color & 0xffffffu, fontSize_);
}

void WebOutput::playMusic(const char* path, int playType) {
    if (path != nullptr) olvend_page_play_music(path, playType == DX_PLAYTYPE_LOOP ? 1 : 0);
}

void WebOutput::stopMusic() { olvend_page_stop_music(); }

}  // namespace platform
