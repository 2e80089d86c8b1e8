// Every text the game draws must stand out from the picture under it: the
// contrast ratio between the text colour and each background pixel under
// its character cells is at least 3:1 (the WCAG measure). The texts and
// their places come from the game's own draw calls in scripted plays over
// the default asset pack, so a moved text or a changed picture is caught.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "harness.h"

namespace {

const std::string kAssets = std::string(OLVEND_SOURCE_DIR) + "/assets";

double channel(int value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(int r, int g, int b) { return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b); }

double contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// Half-width characters take half a 28-pixel cell in the fixed-pitch face.
int textWidth(const std::string& line) {
    int width = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if ((c & 0xc0) == 0x80) continue;  // continuation byte
        width += c < 0x80 ? 14 : 28;
    }
    return width;
}

struct DrawnText {
    std::string background;  // path of the picture drawn at (0, 0) in that frame
    int x, y;
    std::string text;
    unsigned color;
    bool operator<(const DrawnText& o) const {
        return std::tie(background, x, y, text, color) < std::tie(o.background, o.x, o.y, o.text, o.color);
    }
};

std::string unescape(const std::string& json) {
    std::string out;
    for (std::size_t i = 0; i < json.size(); ++i) {
        if (json[i] == '\\' && i + 1 < json.size()) {
            ++i;
            out += json[i] == 'n' ? '\n' : json[i];
        } else {
            out += json[i];
        }
    }
    return out;
}

std::set<DrawnText> textsOfPlay(const std::string& scriptText) {
    static const std::regex background(R"re(^\["DrawGraph",0,0,"([^"]+)",[01]\]$)re");
    static const std::regex drawString(R"re(^\["DrawString",(\d+),(\d+),"((?:[^"\\]|\\.)*)","#([0-9a-f]{6})"\]$)re");
    static const std::regex drawFormat(R"re(^\["DrawFormatString",(\d+),(\d+),"#([0-9a-f]{6})","((?:[^"\\]|\\.)*)"\]$)re");
    std::set<DrawnText> found;
    Harness h(scriptText);
    h.finish();
    for (const FrameRecord& frame : h.frames) {
        std::string picture;
        for (const std::string& call : frame.calls) {
            std::smatch m;
            if (std::regex_match(call, m, background)) {
                if (picture.empty()) picture = m[1];
            } else if (std::regex_match(call, m, drawString)) {
                found.insert({picture, std::stoi(m[1]), std::stoi(m[2]), unescape(m[3]),
                              static_cast<unsigned>(std::stoul(m[4], nullptr, 16))});
            } else if (std::regex_match(call, m, drawFormat)) {
                found.insert({picture, std::stoi(m[1]), std::stoi(m[2]), unescape(m[4]),
                              static_cast<unsigned>(std::stoul(m[3], nullptr, 16))});
            }
        }
    }
    return found;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The lowest contrast of the text's colour against the pixels under its cells.
double lowestContrast(SDL_Surface* picture, const DrawnText& t) {
    const double textLuminance = luminance((t.color >> 16) & 0xff, (t.color >> 8) & 0xff, t.color & 0xff);
    double lowest = 21.0;
    std::istringstream lines(t.text);
    std::string line;
    for (int row = 0; std::getline(lines, line); ++row) {
        const int top = t.y + 29 * row;
        for (int y = top; y < top + 28 && y < picture->h; ++y) {
            for (int x = t.x; x < t.x + textWidth(line) && x < picture->w; ++x) {
                const auto* pixel = static_cast<const Uint8*>(picture->pixels) + y * picture->pitch + x * 4;
                Uint8 r, g, b, a;
                SDL_GetRGBA(*reinterpret_cast<const Uint32*>(pixel), picture->format, &r, &g, &b, &a);
                lowest = std::min(lowest, contrast(textLuminance, luminance(r, g, b)));
            }
        }
    }
    return lowest;
}

TEST(Legibility, EveryTextStandsOutFromThePictureUnderIt) {
    std::set<DrawnText> texts;
    ASSERT_EQ(chdir(kAssets.c_str()), 0);
    for (const char* name : {"ending1_sleep.txt", "ending2_study.txt", "ending3_leave.txt", "menus.txt"}) {
        const std::string text = readFile(std::string(OLVEND_SOURCE_DIR) + "/tests/scripts/" + name);
        ASSERT_FALSE(text.empty()) << name;
        const std::set<DrawnText> more = textsOfPlay(text);
        texts.insert(more.begin(), more.end());
    }
    std::map<std::string, SDL_Surface*> pictures;
    std::set<std::string> screensSeen;
    for (const DrawnText& t : texts) {
        ASSERT_FALSE(t.background.empty()) << "no picture under " << t.text;
        SDL_Surface*& picture = pictures[t.background];
        if (picture == nullptr) {
            SDL_Surface* loaded = IMG_Load(t.background.c_str());
            ASSERT_NE(loaded, nullptr) << t.background;
            picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
        screensSeen.insert(t.background);
        EXPECT_GE(lowestContrast(picture, t), 3.0)
            << "\"" << t.text << "\" at (" << t.x << ", " << t.y << ") on " << t.background;
    }
    for (auto& [path, picture] : pictures) SDL_FreeSurface(picture);
    // Every picture that carries text was looked at.
    EXPECT_EQ(screensSeen.size(), 8u);
}

}  // namespace
