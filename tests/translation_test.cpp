// The English edition: every text the game draws has an English line, the
// faces are handed it (and only it) in English, a missing one is drawn in
// Japanese and named once, and the language is chosen as the player's
// system asks.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "language/language_choice.h"
#include "language/translation.h"
#include "main/game_loop.h"
#include "platform/backend.h"
#include "platform/kit.h"
#include "platform/problems.h"
#include "platform/scripted/script.h"
#include "platform/scripted/text_collector.h"
#include "platform/sdl/font_lookup.h"
#include "state/game_state.h"

namespace {

using platform::Language;

std::vector<std::string> scriptFiles() {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(OLVEND_SOURCE_DIR "/tests/scripts")) {
        if (entry.path().extension() == ".txt") files.push_back(entry.path().string());
    }
    return files;
}

// Startup alone, then every scripted playthrough, in `language`.
template <class Output = platform::TextCollector>
Output played(Language language) {
    platform::setLanguage(language);
    Output output;
    std::vector<std::string> scripts{""};
    for (const std::string& file : scriptFiles()) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        scripts.push_back(text.str());
    }
    for (const std::string& text : scripts) {
        platform::Script script;
        std::string error;
        std::istringstream in(text);
        EXPECT_TRUE(platform::parseScript(in, script, error)) << error;
        platform::ScriptInput input(std::move(script));
        game = GameState{};
        platform::attach(&input, &output);
        runGame();
        platform::detach();
    }
    platform::setLanguage(Language::Japanese);
    return output;
}

std::vector<std::string> textsHanded(Language language) { return played(language).texts(); }

// Every frame's texts as a face is handed them: where, what, on which screen.
struct DrawnText {
    int x;
    int y;
    std::string text;
};
struct DrawnFrame {
    std::int32_t screen;
    std::vector<DrawnText> texts;
};

class FramesHanded : public platform::TextCollector {
public:
    void clear() override { frames.push_back({game.screen, {}}); }
    void drawText(int x, int y, const char* text, unsigned color) override {
        platform::TextCollector::drawText(x, y, text, color);
        if (!frames.empty()) frames.back().texts.push_back({x, y, text});
    }
    std::vector<DrawnFrame> frames;
};

// Kana, CJK punctuation and ideographs, full-width forms.
bool hasJapanese(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
        char32_t point = length == 1 ? lead : lead & (0x3f >> (length - 1));
        for (int k = 1; k < length && i + k < text.size(); ++k) point = (point << 6) | (text[i + k] & 0x3f);
        if ((point >= 0x3000 && point <= 0x30ff) || (point >= 0x3400 && point <= 0x9fff) ||
            (point >= 0xf900 && point <= 0xfaff) || (point >= 0xff00 && point <= 0xffef)) {
            return true;
        }
        i += static_cast<std::size_t>(length);
    }
    return false;
}

TEST(Translation, EveryTextDrawnHasAnEnglishLineAndEveryLineOfTheTableIsDrawn) {
    const std::vector<std::string> japanese = textsHanded(Language::Japanese);
    ASSERT_GE(japanese.size(), 40u) << "the playthroughs should meet nearly all of the game's texts";
    for (const std::string& text : japanese) {
        const char* english = platform::englishFor(text.c_str());
        ASSERT_NE(english, nullptr) << "no English for \"" << text << "\"";
        EXPECT_FALSE(hasJapanese(english)) << "\"" << english << "\" (for \"" << text << "\")";
        EXPECT_NE(std::string(english).find_first_not_of(" \n"), std::string::npos) << "blank English for " << text;
    }
    // A line that nothing draws is a stale entry or a key with a typo.
    const std::set<std::string> drawn(japanese.begin(), japanese.end());
    for (std::size_t i = 0; i < platform::kEnglishTableSize; ++i) {
        EXPECT_EQ(drawn.count(platform::kEnglishTable[i].japanese), 1u)
            << "the table's \"" << platform::kEnglishTable[i].japanese << "\" is never drawn";
        for (std::size_t k = 0; k < i; ++k) {
            EXPECT_STRNE(platform::kEnglishTable[i].japanese, platform::kEnglishTable[k].japanese)
                << "twice in the table";
        }
    }
}

TEST(Translation, InEnglishTheFacesAreHandedOnlyEnglishAndTheSameTextsInJapanese) {
    const std::vector<std::string> japanese = textsHanded(Language::Japanese);
    const std::vector<std::string> english = textsHanded(Language::English);
    ASSERT_FALSE(english.empty());
    for (const std::string& text : english) EXPECT_FALSE(hasJapanese(text)) << text;
    // The Japanese face is handed the game's own strings, untouched.
    EXPECT_TRUE(std::any_of(japanese.begin(), japanese.end(), [](const std::string& t) { return hasJapanese(t); }));
    for (const std::string& text : japanese) EXPECT_EQ(platform::shownText(text.c_str()), text);
}

TEST(Translation, AMissingTextIsDrawnInJapaneseAndNamedOnce) {
    platform::TextCollector output;
    platform::attach(nullptr, &output);
    platform::setLanguage(Language::English);
    platform::ProblemLog heard;
    DrawString(10, 10, "未訳の\n文", 0xffffff);
    DrawString(10, 10, "未訳の\n文", 0xffffff);
    DrawFormatString(10, 10, 0xffffff, "%s", "プレイ");
    platform::setLanguage(Language::Japanese);
    platform::detach();
    EXPECT_EQ(output.texts(), (std::vector<std::string>{"未訳の\n文", "Play"}));
    EXPECT_EQ(heard.text(), "no English for \"未訳の\\n文\" in the translation table; drawn in Japanese\n");
}

TEST(LanguageChoice, LocalesJapaneseForJapaneseAndThePlainLocaleEnglishForOthers) {
    const struct {
        const char* locale;
        Language expected;
    } cases[] = {
        {nullptr, Language::Japanese}, {"", Language::Japanese},           {"ja_JP.UTF-8", Language::Japanese},
        {"ja", Language::Japanese},    {"C", Language::Japanese},          {"C.UTF-8", Language::Japanese},
        {"POSIX", Language::Japanese}, {"en_US.UTF-8", Language::English}, {"fr_FR", Language::English},
        {"de", Language::English},     {"Chinese", Language::English},     {"other", Language::English},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::languageOfLocale(c.locale), c.expected) << (c.locale ? c.locale : "(none)");
    }
}

// Sets the variables of one case and clears the others.
void environment(std::initializer_list<std::pair<const char*, const char*>> values) {
    for (const char* name : {"OLVEND_LANG", "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(name);
    for (const auto& [name, value] : values) setenv(name, value, 1);
}

TEST(LanguageChoice, CommandLineThenOlvendLangThenTheUsersLanguage) {
    struct Case {
        const char* commandLine;
        std::initializer_list<std::pair<const char*, const char*>> environment;
        Language expected;
        bool problem;
    };
    const Case cases[] = {
        {nullptr, {}, Language::Japanese, false},
        {nullptr, {{"LANG", "en_GB.UTF-8"}}, Language::English, false},
        {nullptr, {{"LANG", "C.UTF-8"}, {"LANGUAGE", "fr"}}, Language::Japanese, false},  // C ignores LANGUAGE
        {nullptr, {{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "ja:en"}}, Language::Japanese, false},
        {nullptr, {{"LANG", "ja_JP.UTF-8"}, {"LC_MESSAGES", "de_DE.UTF-8"}}, Language::English, false},
        {nullptr, {{"LC_MESSAGES", "de_DE.UTF-8"}, {"LC_ALL", "ja_JP.UTF-8"}}, Language::Japanese, false},
        {nullptr, {{"LANG", "fr_FR.UTF-8"}, {"OLVEND_LANG", "ja"}}, Language::Japanese, false},
        {nullptr, {{"OLVEND_LANG", "en"}}, Language::English, false},
        {"ja", {{"OLVEND_LANG", "en"}, {"LANG", "en_US.UTF-8"}}, Language::Japanese, false},
        {"en", {{"OLVEND_LANG", "ja"}}, Language::English, false},
        {"fr", {{"OLVEND_LANG", "ja"}, {"LANG", "en_US.UTF-8"}}, Language::Japanese, true},
        {nullptr, {{"OLVEND_LANG", "english"}, {"LANG", "en_US.UTF-8"}}, Language::English, true},
    };
    for (const Case& c : cases) {
        environment(c.environment);
        std::string problem;
        EXPECT_EQ(platform::chooseLanguage(c.commandLine, problem), c.expected)
            << (c.commandLine ? c.commandLine : "(no --lang)") << " / " << platform::userLocale();
        EXPECT_EQ(!problem.empty(), c.problem) << problem;
    }
    environment({});
}

}  // namespace

namespace {

// The English face (IPAPGothic) at the game's size: 28-pixel lines.
class EnglishFace {
public:
    EnglishFace() {
        platform::setLanguage(Language::English);
        file = platform::findGameFont().file;
        platform::setLanguage(Language::Japanese);
        if (TTF_Init() == 0) font = TTF_OpenFont(file.c_str(), 28);
    }
    ~EnglishFace() {
        if (font != nullptr) TTF_CloseFont(font);
        TTF_Quit();
    }
    // A line's width as drawn: the face's advances and the emboldening's
    // one pixel to the right.
    int width(const std::string& line) const {
        int w = 0;
        int h = 0;
        if (line.empty() || TTF_SizeUTF8(font, line.c_str(), &w, &h) != 0) return 0;
        return w + 1;
    }
    std::string file;
    TTF_Font* font = nullptr;
};

struct Box {
    int left;
    int top;
    int right;
    int bottom;
    std::string line;
};

// The boxes of a text's lines: each 28 pixels high, 29 below the last.
std::vector<Box> lineBoxes(const DrawnText& drawn, const EnglishFace& face) {
    std::vector<Box> boxes;
    std::size_t start = 0;
    for (int i = 0;; ++i) {
        const std::size_t end = drawn.text.find('\n', start);
        const std::string line = drawn.text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const int top = drawn.y + 29 * i;
        boxes.push_back({drawn.x, top, drawn.x + face.width(line), top + 28, line});
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return boxes;
}

// Right edges of the boxes the menus stand in: the title picture's panel
// (inner edge at x 506) and, for the pause menu, the room's frame (546),
// each less a few pixels of margin. The pause menu's note ("no saving")
// is not an entry: like the Japanese one it runs past the room.
constexpr int kTitleMenuRight = 506 - 6;
constexpr int kPauseMenuRight = 546 - 6;
constexpr int kScreenRight = 800;
constexpr int kGap = 12;  // between a message and the answers beside it

TEST(TranslationFit, EveryEnglishLineFitsItsPlaceWithTheRealFont) {
    const EnglishFace face;
    ASSERT_NE(face.font, nullptr) << "cannot open " << face.file;
    ASSERT_NE(face.file.find("ipagp.ttf"), std::string::npos) << face.file;
    ASSERT_EQ(TTF_FontHeight(face.font), 28);
    const auto output = played<FramesHanded>(Language::English);
    ASSERT_GT(output.frames.size(), 100u);
    int closest = kScreenRight;
    std::string closestLine;
    std::set<std::string> reported;
    for (const DrawnFrame& frame : output.frames) {
        std::vector<Box> boxes;
        for (const DrawnText& text : frame.texts) {
            for (const Box& box : lineBoxes(text, face)) boxes.push_back(box);
        }
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const Box& box = boxes[i];
            int right = kScreenRight;
            if (frame.screen == Title) right = kTitleMenuRight;
            if (frame.screen == Pause && box.left < 330 + 1 && box.top <= 300) right = kPauseMenuRight;
            // Another text beside this one on its rows (a prompt's answers
            // beside a message) starts where this one's room ends.
            for (const Box& other : boxes) {
                if (other.left > box.left && other.top < box.bottom && box.top < other.bottom) {
                    right = std::min(right, other.left - kGap);
                }
            }
            if (box.right > right && !reported.insert(box.line).second) continue;  // named once
            EXPECT_LE(box.right, right) << "\"" << box.line << "\" at (" << box.left << ", " << box.top << ") is "
                                        << box.right - box.left << " px wide; its room ends at x " << right;
            if (right - box.right < closest) {
                closest = right - box.right;
                closestLine = box.line + " (" + std::to_string(box.right - box.left) + " px from x " +
                              std::to_string(box.left) + ", room to x " + std::to_string(right) + ")";
            }
        }
    }
    // The figures, for whoever edits the table.
    std::printf("tightest English line: %s, %d px to spare\n", closestLine.c_str(), closest);
}

}  // namespace
