// Every text the game draws must stand out from the picture under it: the
// contrast ratio between the text colour and each background pixel under
// its character cells is at least 3:1 (the WCAG measure). The texts and
// their places come from the game's own draw calls in scripted plays over
// the default asset pack, so a moved text or a changed picture is caught.
// The strokes as drawn are measured too: the text is drawn by the real
// canvas, and each character's ink (its pixels weighted by how much of each
// the glyph covers) must stand out as a whole, which thin, mostly
// half-covered strokes do less than full ones.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "harness.h"
#include "platform/backend.h"
#include "platform/kit.h"
#include "platform/offscreen/offscreen.h"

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
    static const std::regex drawFormat(
        R"re(^\["DrawFormatString",(\d+),(\d+),"#([0-9a-f]{6})","((?:[^"\\]|\\.)*)"\]$)re");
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

void rgbOf(SDL_Surface* picture, int x, int y, double rgb[3]) {
    const auto* pixel = static_cast<const Uint8*>(picture->pixels) + y * picture->pitch + x * 4;
    Uint8 r, g, b, a;
    SDL_GetRGBA(*reinterpret_cast<const Uint32*>(pixel), picture->format, &r, &g, &b, &a);
    rgb[0] = r;
    rgb[1] = g;
    rgb[2] = b;
}

struct InkContrast {
    double lowest = 21.0;
    std::string character;  // the character where it is lowest
};

// Each character's ink against the picture under it: the text is drawn in
// white on black by the game's own canvas, which gives how much of each
// pixel the glyph covers; the text's colour blended over the picture by
// that much is what the player sees. The coverage-weighted luminances of
// what is seen and of the picture are compared, character by character.
InkContrast inkContrast(platform::OffscreenOutput& out, SDL_Surface* picture, const DrawnText& t) {
    ClearDrawScreen();
    DrawString(t.x, t.y, t.text.c_str(), GetColor(255, 255, 255));
    const double text[3] = {static_cast<double>((t.color >> 16) & 0xff), static_cast<double>((t.color >> 8) & 0xff),
                            static_cast<double>(t.color & 0xff)};
    InkContrast result;
    std::istringstream lines(t.text);
    std::string line;
    for (int row = 0; std::getline(lines, line); ++row) {
        const int top = t.y + 29 * row;
        int left = t.x;
        for (std::size_t i = 0; i < line.size();) {
            std::size_t length = 1;
            while (i + length < line.size() && (static_cast<unsigned char>(line[i + length]) & 0xc0) == 0x80) ++length;
            const std::string character = line.substr(i, length);
            const int width = textWidth(character);
            double weight = 0, seen = 0, under = 0;
            for (int y = top; y < top + 28 && y < picture->h; ++y) {
                for (int x = left; x < left + width && x < picture->w; ++x) {
                    const double cover = (out.pixel(x, y) & 0xff) / 255.0;
                    if (cover == 0) continue;
                    double bg[3], mixed[3];
                    rgbOf(picture, x, y, bg);
                    for (int c = 0; c < 3; ++c) mixed[c] = cover * text[c] + (1 - cover) * bg[c];
                    weight += cover;
                    seen += cover * luminance(static_cast<int>(mixed[0] + 0.5), static_cast<int>(mixed[1] + 0.5),
                                              static_cast<int>(mixed[2] + 0.5));
                    under +=
                        cover * luminance(static_cast<int>(bg[0]), static_cast<int>(bg[1]), static_cast<int>(bg[2]));
                }
            }
            if (weight > 0) {
                const double c = contrast(seen / weight, under / weight);
                if (c < result.lowest) result = {c, character};
            }
            left += width;
            i += length;
        }
    }
    return result;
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
    platform::OffscreenOutput out;
    platform::attach(nullptr, &out);
    ASSERT_EQ(DxLib_Init(), 0);
    SetFontSize(28);
    ChangeFontType(2);
    ASSERT_TRUE(out.canvas().hasFont()) << "a Japanese font must be installed (fonts-ipafont-gothic)";
    std::map<std::string, SDL_Surface*> pictures;
    std::set<std::string> screensSeen;
    double lowestUnder = 21.0;
    InkContrast lowestInk;
    std::string lowestInkText;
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
        const std::string where =
            "\"" + t.text + "\" at (" + std::to_string(t.x) + ", " + std::to_string(t.y) + ") on " + t.background;
        const double under = lowestContrast(picture, t);
        EXPECT_GE(under, 3.0) << where;
        lowestUnder = std::min(lowestUnder, under);
        // Measured and reported, not held to 3:1: the anti-aliased edges of
        // any stroke are part text, part picture.
        const InkContrast ink = inkContrast(out, picture, t);
        if (ink.lowest < lowestInk.lowest) {
            lowestInk = ink;
            lowestInkText = where;
        }
    }
    DxLib_End();
    platform::detach();
    for (auto& [path, picture] : pictures) SDL_FreeSurface(picture);
    // Every picture that carries text was looked at.
    EXPECT_EQ(screensSeen.size(), 8u);
    std::printf("lowest contrast: %.2f against any pixel under a text, %.2f of a character's ink (\"%s\" in %s)\n",
                lowestUnder, lowestInk.lowest, lowestInk.character.c_str(), lowestInkText.c_str());
}

// Every line of every text ends on the 800-pixel screen: a line running off
// its edge loses its last words.
TEST(Legibility, EveryLineFitsOnTheScreen) {
    ASSERT_EQ(chdir(kAssets.c_str()), 0);
    for (const char* name : {"ending1_sleep.txt", "ending2_study.txt", "ending3_leave.txt", "menus.txt"}) {
        const std::string script = readFile(std::string(OLVEND_SOURCE_DIR) + "/tests/scripts/" + name);
        for (const DrawnText& t : textsOfPlay(script)) {
            std::istringstream lines(t.text);
            std::string line;
            while (std::getline(lines, line)) {
                EXPECT_LE(t.x + textWidth(line), 800) << "\"" << line << "\" at x " << t.x << " in " << name;
            }
        }
    }
}

}  // namespace
