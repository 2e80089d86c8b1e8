/*
 * Keeps each frame's drawings and compares them in order with the frame last shown, returning how
 * many of the latest must be drawn now. clear() opens a frame and show() decides whether it needs
 * presenting.
 */
#include "platform/still_screen.h"

#include <utility>

namespace platform {

StillScreen::Drawing& StillScreen::next() {
    if (count_ == frame_.size()) frame_.emplace_back();
    return frame_[count_++];
}

// Compares the drawing just kept with the one at its place on the screen.
std::size_t StillScreen::added() {
    if (differs_) return 1;
    const std::size_t at = count_ - 1;
    if (at < shownCount_ && frame_[at] == shown_[at]) return 0;
    // The first difference releases all drawings held back: after four matches the fifth returns
    // 5, and later ones 1 each.
    differs_ = true;
    return count_;
}

std::size_t StillScreen::clear() {
    // Without a show() that returned true, the old frame stays the reference.
    if (showing_) {
        std::swap(frame_, shown_);
        shownCount_ = count_;
        showing_ = false;
    }
    count_ = 0;
    differs_ = !haveShown_;
    Drawing& d = next();
    d.kind = Drawing::Kind::Clear;
    return added();
}

std::size_t StillScreen::drawImage(int x, int y, int image, bool transparent, bool mirrored) {
    Drawing& d = next();
    d.kind = Drawing::Kind::Image;
    d.x = x;
    d.y = y;
    d.image = image;
    d.transparent = transparent;
    d.mirrored = mirrored;
    // Slots are reused, so leftovers from an earlier frame could spoil the comparison.
    d.text.clear();
    d.color = 0;
    d.fontSize = d.fontType = 0;
    return added();
}

std::size_t StillScreen::drawText(int x, int y, const char* text, unsigned color) {
    Drawing& d = next();
    d.kind = Drawing::Kind::Text;
    d.x = x;
    d.y = y;
    d.image = -1;
    d.transparent = d.mirrored = false;
    d.text.assign(text != nullptr ? text : "");
    d.color = color;
    d.fontSize = fontSize_;
    d.fontType = fontType_;
    return added();
}

bool StillScreen::show(bool stale) {
    // A frame cut short matches throughout; only the count, say 3 against 5, reveals it.
    if (!differs_ && !stale && count_ == shownCount_) return false;
    showing_ = true;  // the frame becomes the one on the screen at the next clear
    haveShown_ = true;
    return true;
}

}  // namespace platform
