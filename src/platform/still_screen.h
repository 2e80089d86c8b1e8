// The rule for a still screen, on every face that shows frames: a frame
// whose drawings are those of the frame on the screen, with nothing changed
// under them (the output's size or scale, a picture come in, the window
// exposed), is neither drawn nor shown again. Most of this game's frames
// repeat the one before (a title, a still room, a message waiting for a
// key), and every frame drawn and presented costs the desktop's CPU, and
// an engine compositing in software (WebKitGTK under X) a repaint of the
// page (make bench: a still title beside a moving room).
//
// The face hands each drawing of a frame to the still screen, which keeps
// it in the frame's list and says how much of the list the face must draw
// now: nothing while the frame so far is the one on the screen (the
// drawings are held back), all of it once it turns out to differ, and from
// then on each drawing as it comes, so that a frame that changes is drawn
// as it would be without the rule. show() decides, at the frame's end.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

class StillScreen {
public:
    // One drawing call; a clear when kind is Clear.
    struct Drawing {
        enum class Kind { Clear, Image, Text } kind = Kind::Clear;
        int x = 0, y = 0;
        int image = -1;
        bool transparent = false, mirrored = false;
        std::string text;
        unsigned color = 0;
        int fontSize = 0, fontType = 0;
        bool operator==(const Drawing&) const = default;
    };

    // The frame's drawings, in order. Each returns how many of the last
    // drawings the face must draw now (drawLast).
    std::size_t clear();
    std::size_t drawImage(int x, int y, int image, bool transparent, bool mirrored);
    std::size_t drawText(int x, int y, const char* text, unsigned color);
    // The font the texts that follow are drawn in, as the game set it (a
    // text in another size is another drawing).
    void setFontSize(int size) { fontSize_ = size; }
    void setFontType(int type) { fontType_ = type; }

    // At the frame's end: whether it must be shown, because it differs from
    // the frame on the screen or `stale` (something under it changed). The
    // face then draws what is still held back (drawLast(held())) and shows
    // it; it is the frame on the screen from then on. A frame not asked
    // about (one of several due at once, of which only the last is shown)
    // leaves the screen as it was.
    bool show(bool stale);
    // The frame's drawings held back so far.
    std::size_t held() const { return differs_ ? 0 : count_; }
    // Forgets the frame on the screen: the next frame is drawn and shown
    // whatever it draws (a window opened anew).
    void forget() { haveShown_ = false; }

    // Draws the last `n` drawings of the frame on `target`, a face's canvas
    // (clear, drawImage, setFontSize, setFontType, drawText).
    template <class Target>
    void drawLast(std::size_t n, Target& target) const {
        for (std::size_t i = count_ - n; i < count_; ++i) {
            const Drawing& d = frame_[i];
            switch (d.kind) {
                case Drawing::Kind::Clear: target.clear(); break;
                case Drawing::Kind::Image: target.drawImage(d.x, d.y, d.image, d.transparent, d.mirrored); break;
                case Drawing::Kind::Text:
                    target.setFontSize(d.fontSize);
                    target.setFontType(d.fontType);
                    target.drawText(d.x, d.y, d.text.c_str(), d.color);
                    break;
            }
        }
    }

private:
    Drawing& next();
    std::size_t added();

    // The frame being drawn and the one on the screen. Their slots are
    // reused from frame to frame: keeping a frame allocates nothing once
    // the lists have grown to the game's frames.
    std::vector<Drawing> frame_, shown_;
    std::size_t count_ = 0, shownCount_ = 0;
    bool differs_ = true;  // the frame so far is not the start of the one on the screen
    bool haveShown_ = false;
    bool showing_ = false;  // the frame is shown: the next clear keeps it as the one on the screen
    int fontSize_ = 0, fontType_ = 0;
};

}  // namespace platform
