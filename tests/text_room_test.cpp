// Every text of every language stays in its room: the part of the screen
// its picture keeps for it (the menu panel, the closing screens' panels,
// the pause menu's place left of the bed, the ending cards' sky above the
// board and the blossoms, the room's message window, the chalkboard clear
// of its keys), and its ink never lands on art it would vanish against.
// A line's width against its `#.` note says nothing of what is painted
// behind it; this draws the ink itself. The places, colours and screens are
// those the game draws in its playthroughs (tests/scripts); the ink is the
// game's own kit drawing each text in the language on the offscreen face;
// the art is the language's picture of the pack; the rooms are the
// painter's own rectangles (tools/assetgen/src/text_rooms.h).
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "../tools/assetgen/src/furniture.h"
#include "../tools/assetgen/src/text_rooms.h"
#include "language/languages.h"
#include "language/translation.h"
#include "platform/backend.h"
#include "platform/kit.h"
#include "platform/offscreen/offscreen.h"
#include "platform/picture_variant.h"
#include "platform/scripted/text_collector.h"
#include "state/game_state.h"
#include "text_places.h"

namespace {

using olvend_art::Rect;

struct TextRoom {
    int screen;
    Rect rect;
    const char* why;
    // Its texts stand a blank line apart, as the Japanese does: a text's
    // last line ends a line's advance above the next one's first.
    bool blankLineBetween = false;
};

// A text's room is the one of its screen that holds the point it is drawn at.
const TextRoom kRooms[] = {
    {Title, olvend_art::kTitleMenuPanel, "the title's menu panel"},
    {Title2, olvend_art::kStudyPanel, "the white panel of the closing screen"},
    {Title3, olvend_art::kLeaveStreetCorner, "the dark street of the closing screen, right of the boy"},
    {HowToPlay, olvend_art::kChalkboard, "the chalkboard, clear of its chalk keys", true},
    {Room,
     {olvend_art::kMessageWindowCalm.x0, olvend_art::kMessageWindowCalm.y0, olvend_art::kMessageWindowCalm.x1,
      olvend_art::kScreen.y1},
     "the room's message window, the dark below the room"},
    {Pause,
     {olvend_art::kPauseHeadingCalm.x0, olvend_art::kPauseHeadingCalm.y0, olvend_art::kScreen.x1,
      olvend_art::kPauseEntriesCalm.y1},
     "the pause menu's place over the room, clear of the bed and its white pillow"},
    // Like the Japanese, the note may run on past the room's frame.
    {Pause,
     {olvend_art::kPauseNoteCalm.x0, olvend_art::kPauseNoteCalm.y0, olvend_art::kScreen.x1,
      olvend_art::kMessageWindowCalm.y0},
     "the pause note's line under the menu"},
    {Clear1, olvend_art::kSleepWall, "the moonlit wall above the bed"},
    {Clear2, olvend_art::kSpringKeepOut, "the sky above the results board, between the blossoms"},
    {Clear3,
     {olvend_art::kNightStarless.x0, olvend_art::kNightStarless.y0, olvend_art::kScreen.x1,
      olvend_art::kNightStarless.y1},
     "the night sky above the town"},
};

// The pictures drawn on a room's screen that no text may touch: the chalk
// keys, and over the room the bed, whose white pillow a white entry
// vanishes against.
std::vector<Rect> picturesIn(const TextRoom& room) {
    if (room.screen == HowToPlay) return {std::begin(olvend_art::kChalkPictures), std::end(olvend_art::kChalkPictures)};
    if (room.screen == Pause) {
        for (const olvend_room::FurnitureBox& piece : olvend_room::kFurniture) {
            if (std::string_view(piece.name) == "bed") return {{piece.x0, piece.screenTop(), piece.x1, piece.front}};
        }
    }
    return {};
}

// A pixel counts as ink where the glyph covers at least this much of it:
// the faintest edge of a stroke may touch a room's border unseen.
constexpr double kInk = 0.25;
// Ink the glyph covers at least half of must stand out from the art under
// it by this contrast (WCAG's ratio): below it a stroke is lost, white on
// pale grey or black on dark wood. Where the painter calms the art for the
// Japanese, the legibility test holds every cell to 3:1.
constexpr double kSolidInk = 0.5;
constexpr double kLeastContrast = 2.0;

double channel(int value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double luminance(unsigned rgb) {
    return 0.2126 * channel((rgb >> 16) & 0xff) + 0.7152 * channel((rgb >> 8) & 0xff) + 0.0722 * channel(rgb & 0xff);
}
double contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// One text as the game draws it: where, on what, in which colour, and the
// top of the next text below it on the same frame (or the screen's bottom).
struct Drawn {
    int screen;
    std::string picture;
    int x, y;
    std::string text;  // the Japanese the game hands the kit
    unsigned color;
    int nextTop;
    bool operator<(const Drawn& o) const {
        return std::tie(screen, picture, x, y, text, color, nextTop) <
               std::tie(o.screen, o.picture, o.x, o.y, o.text, o.color, o.nextTop);
    }
};

// Each frame's screen, the picture drawn over the whole of it, and its texts.
class FrameCollector : public platform::TextCollector {
public:
    int loadImage(const char* path) override {
        paths_.push_back(path);
        return static_cast<int>(paths_.size()) - 1;
    }
    void clear() override { frames_.push_back({game.screen, "", {}}); }
    void drawImage(int x, int y, int image, bool, bool) override {
        if (!frames_.empty() && x == 0 && y == 0 && frames_.back().picture.empty())
            frames_.back().picture = paths_[image];
    }
    void drawText(int x, int y, const char* text, unsigned color) override {
        platform::TextCollector::drawText(x, y, text, color);
        if (!frames_.empty()) frames_.back().texts.push_back({x, y, text, color});
    }

    std::set<Drawn> drawn() const {
        std::set<Drawn> all;
        for (const Frame& frame : frames_) {
            for (const Text& t : frame.texts) {
                int nextTop = 600;
                for (const Text& other : frame.texts) {
                    if (other.y > t.y) nextTop = std::min(nextTop, other.y);
                }
                all.insert({frame.screen, frame.picture, t.x, t.y, t.text, t.color, nextTop});
            }
        }
        return all;
    }

private:
    struct Text {
        int x, y;
        std::string text;
        unsigned color;
    };
    struct Frame {
        int screen;
        std::string picture;
        std::vector<Text> texts;
    };
    std::vector<std::string> paths_;
    std::vector<Frame> frames_;
};

const std::set<Drawn>& drawnTexts() {
    static const std::set<Drawn> all = [] {
        lang::setLanguage(lang::kJapanese);
        FrameCollector output;
        std::string error;
        EXPECT_TRUE(texts::playInto(texts::playthroughScripts(OLVEND_SOURCE_DIR), output, error)) << error;
        return output.drawn();
    }();
    return all;
}

const TextRoom* roomOf(const Drawn& t) {
    for (const TextRoom& room : kRooms) {
        if (room.screen == t.screen && t.x >= room.rect.x0 && t.x < room.rect.x1 && t.y >= room.rect.y0 &&
            t.y < room.rect.y1) {
            return &room;
        }
    }
    return nullptr;
}

// An RGBA copy of a picture of the pack, as the current language sees it.
class Picture {
public:
    explicit Picture(const std::string& path) {
        SDL_Surface* loaded = IMG_Load(platform::pictureVariant(path.c_str()).c_str());
        if (loaded == nullptr) return;
        surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
    }
    ~Picture() {
        if (surface_ != nullptr) SDL_FreeSurface(surface_);
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    bool loaded() const { return surface_ != nullptr; }
    unsigned at(int x, int y) const {
        const auto* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
        return (unsigned{p[0]} << 16) | (unsigned{p[1]} << 8) | p[2];
    }

private:
    SDL_Surface* surface_ = nullptr;
};

// How a text's ink sits in its room: the fewest pixels between any ink and
// the room's edge or a picture beside it (negative: that far out), where;
// and the lowest contrast of solid ink against the art under it, where.
struct Measure {
    int spare = 1 << 20;
    int spareX = 0, spareY = 0;
    double lowest = 21.0;
    int lowestX = 0, lowestY = 0;
    unsigned artThere = 0;
    bool inked = false;
};

Measure measure(platform::OffscreenOutput& out, const Picture& art, const Drawn& t, const TextRoom& room) {
    ClearDrawScreen();
    DrawString(t.x, t.y, t.text.c_str(), GetColor(255, 255, 255));
    const int bottom = room.blankLineBetween ? std::min(room.rect.y1, t.nextTop - texts::kLineAdvance) : room.rect.y1;
    const std::vector<Rect> pictures = picturesIn(room);
    const double ink = luminance(t.color);
    const int lines = 1 + static_cast<int>(std::count(t.text.begin(), t.text.end(), '\n'));
    Measure m;
    // Any translation's lines are as many as the Japanese has, or fewer
    // than the most the place holds; the ink is looked for down to there.
    const int lowestRow = std::min(600, t.y + texts::kLineAdvance * std::max(lines, texts::kMostLines) + 8);
    for (int y = std::max(0, t.y - 8); y < lowestRow; ++y) {
        for (int x = std::max(0, t.x - 8); x < 800; ++x) {
            const double cover = (out.pixel(x, y) & 0xff) / 255.0;
            if (cover < kInk) continue;
            m.inked = true;
            // The lines start at the room's left and top: only the right
            // and the bottom are spare room.
            int spare = std::min(room.rect.x1 - 1 - x, bottom - 1 - y);
            if (x < room.rect.x0 || y < room.rect.y0) spare = std::min({spare, x - room.rect.x0, y - room.rect.y0});
            for (const Rect& p : pictures) {
                if (y >= p.y0 && y < p.y1 && x < p.x1) spare = std::min(spare, p.x0 - 1 - x);
            }
            if (spare < m.spare) m.spare = spare, m.spareX = x, m.spareY = y;
            if (cover < kSolidInk) continue;
            const unsigned under = art.at(x, y);
            const double c = contrast(ink, luminance(under));
            if (c < m.lowest) m.lowest = c, m.lowestX = x, m.lowestY = y, m.artThere = under;
        }
    }
    return m;
}

std::string hex(unsigned rgb) {
    char s[8];
    std::snprintf(s, sizeof s, "#%06x", rgb);
    return s;
}

TEST(TextRooms, EveryTextOfEveryLanguageStaysInItsRoomAndStandsOutFromTheArtUnderIt) {
    const std::set<Drawn>& drawn = drawnTexts();
    ASSERT_GE(drawn.size(), 40u) << "the playthroughs should draw nearly all of the game's texts";
    std::set<int> screens;
    for (const Drawn& t : drawn) screens.insert(t.screen);
    EXPECT_EQ(screens.size(), 9u) << "every screen with text is played through";
    ASSERT_EQ(chdir((std::string(OLVEND_SOURCE_DIR) + "/assets").c_str()), 0);
    for (std::size_t language = 0; language < lang::kLanguageCount; ++language) {
        const std::string code = lang::kLanguages[language].code;
        lang::setLanguage(static_cast<int>(language));
        platform::OffscreenOutput out;
        platform::attach(nullptr, &out);
        ASSERT_EQ(DxLib_Init(), 0) << code;
        SetFontSize(28);
        ChangeFontType(2);
        ASSERT_TRUE(out.canvas().hasFont()) << code << ": no face to draw in";
        std::map<std::string, std::unique_ptr<Picture>> pictures;
        struct Tightest {
            int spare = 1 << 20;
            double contrast = 21.0;
            std::string spareText, contrastText;
        } tightest;
        for (const Drawn& t : drawn) {
            const char* shown = lang::find(static_cast<int>(language), "", t.text.c_str());
            const std::string text = language == lang::kJapanese || shown == nullptr ? t.text : shown;
            const std::string where = code + ": \"" + lang::oneLine(text.c_str()) + "\" in " + hex(t.color) + " at (" +
                                      std::to_string(t.x) + ", " + std::to_string(t.y) + ") on " +
                                      texts::screenName(t.screen);
            const TextRoom* room = roomOf(t);
            if (room == nullptr) {
                ADD_FAILURE() << where << " has no room";
                continue;
            }
            std::unique_ptr<Picture>& art = pictures[t.picture];
            if (art == nullptr) art = std::make_unique<Picture>(t.picture);
            ASSERT_TRUE(art->loaded()) << code << ": " << t.picture;
            const Measure m = measure(out, *art, t, *room);
            ASSERT_TRUE(m.inked) << where << " draws no ink";
            EXPECT_GE(m.spare, 0) << where << ": its ink runs " << -m.spare << " px out of " << room->why << " at ("
                                  << m.spareX << ", " << m.spareY << ")";
            EXPECT_GE(m.lowest, kLeastContrast)
                << where << ": its ink at (" << m.lowestX << ", " << m.lowestY << ") is on art of " << hex(m.artThere)
                << ", a contrast of " << m.lowest << ":1; it vanishes there";
            if (m.spare < tightest.spare) {
                tightest.spare = m.spare;
                tightest.spareText = "\"" + lang::oneLine(text.c_str()) + "\" in " + room->why;
            }
            if (m.lowest < tightest.contrast) {
                tightest.contrast = m.lowest;
                tightest.contrastText = "\"" + lang::oneLine(text.c_str()) + "\" on " + t.picture;
            }
        }
        DxLib_End();
        platform::detach();
        // The figures, for whoever edits a translation or a picture.
        std::printf("%s: tightest in its room %s, %d px to spare; lowest contrast %.2f:1, %s\n", code.c_str(),
                    tightest.spareText.c_str(), tightest.spare, tightest.contrast, tightest.contrastText.c_str());
    }
    lang::setLanguage(lang::kJapanese);
}

}  // namespace
