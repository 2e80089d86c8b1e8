// The still screen: which frames are shown again, and what a face is told
// to draw as the drawings come.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/still_screen.h"

namespace {

using platform::StillScreen;

// A face's canvas that writes down what it is made to draw.
struct Canvas {
    void clear() { drawn.push_back("clear"); }
    void drawImage(int x, int y, int image, bool, bool) {
        drawn.push_back("image " + std::to_string(image) + " " + std::to_string(x) + "," + std::to_string(y));
    }
    void setFontSize(int) {}
    void setFontType(int) {}
    void drawText(int, int, const char* text, unsigned) { drawn.push_back(std::string("text ") + text); }
    std::vector<std::string> drawn;
};

// The game's frame: a backdrop, the player, a line; each drawing drawn as
// the still screen says, as a face does.
void room(StillScreen& s, Canvas& canvas, int playerX = 100, const char* line = "はい", bool mirrored = false,
          unsigned color = 0xffffffu) {
    s.drawLast(s.clear(), canvas);
    s.drawLast(s.drawImage(0, 0, 1, false, false), canvas);
    s.drawLast(s.drawImage(playerX, 200, 2, true, mirrored), canvas);
    s.drawLast(s.drawText(40, 500, line, color), canvas);
}

// Shows the frame if the still screen says so; whether it did.
bool show(StillScreen& s, Canvas& canvas, bool stale = false) {
    if (!s.show(stale)) return false;
    s.drawLast(s.held(), canvas);
    return true;
}

TEST(StillScreen, TheSameFrameIsNeitherDrawnNorShownAgain) {
    StillScreen s;
    Canvas canvas;
    room(s, canvas);
    EXPECT_TRUE(show(s, canvas)) << "the first frame";
    EXPECT_EQ(canvas.drawn.size(), 4u);
    for (int frame = 0; frame < 3; ++frame) {
        canvas.drawn.clear();
        room(s, canvas);
        EXPECT_FALSE(show(s, canvas)) << "frame " << frame;
        EXPECT_TRUE(canvas.drawn.empty()) << "drawn though still";
    }
}

// Each differs from the room on the screen in one thing; each is drawn whole
// and shown, and a frame changed late is drawn as soon as it differs.
TEST(StillScreen, AFrameThatDiffersInAnyWayIsDrawnWholeAndShown) {
    using Frame = std::function<void(StillScreen&, Canvas&)>;
    const struct {
        const char* what;
        Frame frame;
    } cases[] = {
        {"the player moved", [](StillScreen& s, Canvas& c) { room(s, c, 104); }},
        {"another line", [](StillScreen& s, Canvas& c) { room(s, c, 100, "いいえ"); }},
        {"a drawing more",
         [](StillScreen& s, Canvas& c) {
             room(s, c);
             s.drawLast(s.drawImage(0, 0, 3, true, false), c);
         }},
        {"a drawing fewer",  // found out at the frame's end only
         [](StillScreen& s, Canvas& c) {
             s.drawLast(s.clear(), c);
             s.drawLast(s.drawImage(0, 0, 1, false, false), c);
         }},
        {"mirrored", [](StillScreen& s, Canvas& c) { room(s, c, 100, "はい", true); }},
        {"another colour", [](StillScreen& s, Canvas& c) { room(s, c, 100, "はい", false, 0xff0000u); }},
        {"another font size",
         [](StillScreen& s, Canvas& c) {
             s.setFontSize(20);
             room(s, c);
             s.setFontSize(0);
         }},
    };
    for (const auto& c : cases) {
        StillScreen s;
        Canvas canvas;
        room(s, canvas);
        ASSERT_TRUE(show(s, canvas));
        canvas.drawn.clear();
        c.frame(s, canvas);
        const std::vector<std::string> drawnBeforeShow = canvas.drawn;
        EXPECT_TRUE(show(s, canvas)) << c.what;
        ASSERT_FALSE(canvas.drawn.empty()) << c.what;
        EXPECT_EQ(canvas.drawn.front(), "clear") << c.what;
        if (std::string(c.what) != "a drawing fewer")
            EXPECT_EQ(drawnBeforeShow, canvas.drawn) << c.what << ": held back past where it differed";
        // And that frame is the one on the screen now.
        canvas.drawn.clear();
        c.frame(s, canvas);
        EXPECT_FALSE(show(s, canvas)) << c.what << ", again";
    }
}

TEST(StillScreen, AStaleScreenIsDrawnAgainWhole) {
    StillScreen s;
    Canvas canvas;
    room(s, canvas);
    show(s, canvas);
    canvas.drawn.clear();
    room(s, canvas);
    EXPECT_TRUE(canvas.drawn.empty());
    EXPECT_TRUE(show(s, canvas, true));
    EXPECT_EQ(canvas.drawn.size(), 4u);
}

// Compared with the frame on the screen, not with the last one drawn: of
// several frames due at once only the last is shown.
TEST(StillScreen, AFrameNotShownLeavesTheScreenAsItWas) {
    StillScreen s;
    Canvas canvas;
    room(s, canvas, 100);
    show(s, canvas);
    room(s, canvas, 104);  // drawn, never shown
    room(s, canvas, 100);
    EXPECT_FALSE(show(s, canvas)) << "the screen still shows this one";
    room(s, canvas, 104);
    EXPECT_TRUE(show(s, canvas));
}

TEST(StillScreen, AfterForgettingTheNextFrameIsShown) {
    StillScreen s;
    Canvas canvas;
    room(s, canvas);
    show(s, canvas);
    s.forget();
    canvas.drawn.clear();
    room(s, canvas);
    EXPECT_EQ(canvas.drawn.size(), 4u) << "drawn as it came";
    EXPECT_TRUE(show(s, canvas));
}

}  // namespace
