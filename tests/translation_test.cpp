// Every language: each text the game draws and each of the player's words
// outside it has its translation; the faces are handed only the
// translation; a text missing everywhere is drawn in Japanese and named
// once; every line fits its place, measured in the language's own face;
// every character is in that face; and the language is chosen as the
// player's system asks.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "language/language_choice.h"
#include "language/phrases.h"
#include "language/translation.h"
#include "main/game_loop.h"
#include "platform/backend.h"
#include "platform/kit.h"
#include "platform/problems.h"
#include "platform/scripted/script.h"
#include "platform/scripted/text_collector.h"
#include "platform/sdl/font_lookup.h"
#include "platform/sdl/text_raster.h"
#include "state/game_state.h"
#include "text_places.h"

namespace {

// The playthroughs run once, at the first call, and later tests share the result. A failed
// playthrough is therefore reported in whichever test called first, and the others work with the
// texts gathered until then.
const std::vector<texts::GameText>& gameTexts() {
    static const std::vector<texts::GameText> found = [] {
        std::vector<texts::GameText> texts;
        std::string error;
        EXPECT_TRUE(texts::playTexts(texts::playthroughScripts(OLVEND_SOURCE_DIR), texts, error)) << error;
        return texts;
    }();
    return found;
}

// Sets the language for one scope and puts Japanese back after it.
struct InLanguage {
    explicit InLanguage(std::size_t language) { lang::setLanguage(static_cast<int>(language)); }
    // Japanese comes back whatever was set before, so a scope nested in another would leave the
    // outer one in Japanese.
    ~InLanguage() { lang::setLanguage(lang::kJapanese); }
};

// Decodes UTF-8, which the text must already be: the lead byte alone decides how many bytes belong
// to a character, and the bytes after it are not checked.
std::vector<char32_t> codePoints(const std::string& text) {
    std::vector<char32_t> points;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
        // The mask drops the length bits of the lead byte: 0x1f for two bytes, 0x0f for three,
        // 0x07 for four. For プ (e3 83 97) the lead leaves 3, then 0xc3, then 0x30d7.
        char32_t point = length == 1 ? lead : lead & (0x3f >> (length - 1));
        // The second condition keeps a sequence cut off at the end of the text from being read
        // past it.
        for (int k = 1; k < length && i + k < text.size(); ++k) point = (point << 6) | (text[i + k] & 0x3f);
        points.push_back(point);
        i += static_cast<std::size_t>(length);
    }
    return points;
}

// Hiragana and katakana, the small katakana extensions and the halfwidth katakana. The middle dot
// U+30FB lies in the first range, so a Chinese translation has to use another dot.
bool kana(char32_t c) {
    return (c >= 0x3040 && c <= 0x30ff) || (c >= 0x31f0 && c <= 0x31ff) || (c >= 0xff66 && c <= 0xff9f);
}
bool ideograph(char32_t c) { return (c >= 0x3400 && c <= 0x9fff) || (c >= 0xf900 && c <= 0xfaff); }
// The second range also holds fullwidth letters and digits, so a fullwidth "A" or "!" fails in a
// Latin or Cyrillic language but passes in Korean, which is not held to this check.
bool cjkPunctuation(char32_t c) { return (c >= 0x3000 && c <= 0x303f) || (c >= 0xff00 && c <= 0xffef); }

// What a translation may not hold, by the script its language is written
// in: Chinese has its characters and punctuation but no kana, Korean no
// kana and no characters; a language in Latin or Cyrillic letters (any
// other) none of the three.
bool outOfScript(const std::string& code, char32_t c) {
    if (code == "zh_CN" || code == "zh_TW") return kana(c);
    if (code == "ko") return kana(c) || ideograph(c);
    return kana(c) || ideograph(c) || cjkPunctuation(c);
}

// Searches the table itself by exact context and id, so a missing entry shows as null and no
// fallback can stand in for it. The same id under another context is a different message.
const lang::Message* messageOf(std::size_t language, const char* context, const char* id) {
    const lang::Language& table = lang::kLanguages[language];
    for (std::size_t i = 0; i < table.messageCount; ++i) {
        if (std::string(table.messages[i].context) == context && std::string(table.messages[i].id) == id) {
            return &table.messages[i];
        }
    }
    return nullptr;
}

// Works in both directions: the keys the game and its phrases need are gathered in one set, each
// is looked up in the language's table, and then each table entry is looked up in the set. A
// missing translation ends the test at once, while a blank or wrongly written one is reported and
// the loop goes on.
TEST(Translations, EveryLanguageTranslatesEveryTextAndPhraseAndNothingElse) {
    ASSERT_GE(gameTexts().size(), 40u) << "the playthroughs should meet nearly all of the game's texts";
    ASSERT_GE(lang::kLanguageCount, 10u);
    std::set<std::pair<std::string, std::string>> known;
    // Texts drawn by the game carry the empty context; the phrases bring their own.
    for (const texts::GameText& text : gameTexts()) known.insert({"", text.text});
    for (unsigned i = 0; i < lang::kPhraseCount; ++i) known.insert({lang::kPhrases[i].context, lang::kPhrases[i].id});
    for (std::size_t language = 1; language < lang::kLanguageCount; ++language) {
        const std::string code = lang::kLanguages[language].code;
        for (const auto& [context, id] : known) {
            const lang::Message* message = messageOf(language, context.c_str(), id.c_str());
            ASSERT_NE(message, nullptr) << code << " has no translation of \"" << lang::oneLine(id.c_str()) << "\"";
            // Only an entry with a plural id has one form per plural of the language; for the
            // others just the first form is read.
            const int forms = message->idPlural != nullptr ? lang::kLanguages[language].pluralCount : 1;
            for (int form = 0; form < forms; ++form) {
                const std::string translation = message->forms[form];
                // An empty translation fails here too, as nothing is found in it either.
                EXPECT_NE(translation.find_first_not_of(" \n"), std::string::npos) << code << ": blank for " << id;
                for (const char32_t c : codePoints(translation)) {
                    EXPECT_FALSE(outOfScript(code, c))
                        << code << ": U+" << std::hex << static_cast<unsigned>(c) << " in \"" << translation << "\"";
                }
            }
        }
        // A translation nothing draws or says is stale, or its key has a typo.
        const lang::Language& table = lang::kLanguages[language];
        for (std::size_t i = 0; i < table.messageCount; ++i) {
            EXPECT_EQ(known.count({table.messages[i].context, table.messages[i].id}), 1u)
                << code << ": \"" << lang::oneLine(table.messages[i].id) << "\" is never drawn nor said";
        }
    }
}

// The texts the faces are handed, in one language, over every playthrough.
std::vector<std::string> textsHanded(std::size_t language) {
    // The scope has to cover the whole playthrough, because a text is translated at the moment it
    // is drawn.
    const InLanguage shown(language);
    platform::TextCollector output;
    std::string error;
    EXPECT_TRUE(texts::playInto(texts::playthroughScripts(OLVEND_SOURCE_DIR), output, error)) << error;
    return output.texts();
}

TEST(Translations, TheFacesAreHandedOnlyTheTranslationAndTheJapaneseUntouched) {
    const std::vector<std::string> japanese = textsHanded(lang::kJapanese);
    for (const texts::GameText& text : gameTexts()) {
        // A count of 1 says two things: the Japanese arrived unchanged, and the collector lists a
        // text once however many frames draw it.
        EXPECT_EQ(std::count(japanese.begin(), japanese.end(), text.text), 1) << text.text;
    }
    for (std::size_t language = 1; language < lang::kLanguageCount; ++language) {
        const std::string code = lang::kLanguages[language].code;
        // Two texts may read alike in a language (終了 and ゲーム終了 are one in
        // Chinese): the faces are handed each translation, and only those.
        const std::vector<std::string> handed = textsHanded(language);
        std::set<std::string> expected;
        for (const std::string& text : japanese) {
            const char* translation = lang::find(static_cast<int>(language), "", text.c_str());
            // Has to stop the test on null, as the next line builds a string from the pointer.
            ASSERT_NE(translation, nullptr) << code << ": " << text;
            expected.insert(translation);
        }
        // Equality of the sets catches both a text left in Japanese and a translation that was
        // never handed over. Sets are used because two Japanese texts may share one translation.
        EXPECT_EQ(std::set<std::string>(handed.begin(), handed.end()), expected) << code;
    }
}

TEST(Translations, ATextMissingEverywhereIsDrawnInJapaneseAndNamedOnce) {
    platform::TextCollector output;
    platform::attach(nullptr, &output);
    const InLanguage german(*lang::languageNamed("de"));
    // Set up before the first draw, since that is the one expected to raise the message; the
    // second draw of the same text must add nothing.
    platform::ProblemLog heard;
    DrawString(10, 10, "未訳の\n文", 0xffffff);
    DrawString(10, 10, "未訳の\n文", 0xffffff);
    // The text is looked up after formatting: "%s" has become プレイ by then, which is why "Spielen"
    // is expected.
    DrawFormatString(10, 10, 0xffffff, "%s", "プレイ");
    // The collector is a local variable, so the kit must let go of it before the test ends.
    platform::detach();
    EXPECT_EQ(output.texts(), (std::vector<std::string>{"未訳の\n文", "Spielen"}));
    // The line break inside the text is expected as a written-out \n, which keeps the message on
    // one line.
    EXPECT_EQ(heard.text(), "no Deutsch (de) for \"未訳の\\n文\" in the translations; drawn in Japanese\n");
}

TEST(Translations, WordsOutsideTheGameFallBackToEnglishThenJapanese) {
    const InLanguage korean(*lang::languageNamed("ko"));
    EXPECT_STREQ(lang::words("page:again", "もう一度遊ぶ"), lang::find(lang::language(), "page:again", "もう一度遊ぶ"));
    // With no entry under this context and id, the Japanese passed in comes back as it is.
    EXPECT_STREQ(lang::words("page:nothing", "ない言葉"), "ない言葉");
    // Plural forms by the language's own rule: Russian has three.
    lang::setLanguage(*lang::languageNamed("ru"));
    const char* one = lang::words("problems", lang::phrase::kBoxHeading, lang::phrase::kBoxHeadingSeveral, 1);
    const char* two = lang::words("problems", lang::phrase::kBoxHeading, lang::phrase::kBoxHeadingSeveral, 2);
    // Russian picks the form by the last digits: 1 and 21 both end in 1 and are not 11, so they
    // share a form, while 2 takes another.
    const char* twentyOne = lang::words("problems", lang::phrase::kBoxHeading, lang::phrase::kBoxHeadingSeveral, 21);
    EXPECT_STRNE(one, two);
    EXPECT_STREQ(one, twentyOne) << "Russian reads 21 as it reads 1";
    lang::setLanguage(lang::kJapanese);
    // In Japanese the ids themselves are the words, so a count of 3 gives back the plural id.
    EXPECT_STREQ(lang::words("problems", lang::phrase::kBoxHeading, lang::phrase::kBoxHeadingSeveral, 3),
                 lang::phrase::kBoxHeadingSeveral);
}

// The rows fix three rules: no locale, C and POSIX give Japanese; a language the game lacks gives
// English; an encoding or modifier after the region changes nothing. For Chinese the script or
// region picks the table, with zh alone read as zh_CN. "Chinese" must not be taken for a language
// code.
TEST(LanguageChoice, EachLocaleReadsItsLanguage) {
    const struct {
        const char* locale;
        const char* expected;
    } cases[] = {
        {nullptr, "ja"},
        {"", "ja"},
        {"C", "ja"},
        {"C.UTF-8", "ja"},
        {"POSIX", "ja"},
        {"ja_JP.UTF-8", "ja"},
        {"ja", "ja"},
        {"en_US.UTF-8", "en"},
        {"en_GB", "en"},
        {"zh_CN.UTF-8", "zh_CN"},
        {"zh_SG", "zh_CN"},
        {"zh_Hans", "zh_CN"},
        {"zh-Hans-CN", "zh_CN"},
        {"zh", "zh_CN"},
        {"zh_TW.UTF-8", "zh_TW"},
        {"zh_HK", "zh_TW"},
        {"zh_MO", "zh_TW"},
        {"zh_Hant", "zh_TW"},
        {"zh-Hant-HK", "zh_TW"},
        {"ko_KR.UTF-8", "ko"},
        {"ru_RU.UTF-8", "ru"},
        {"ru", "ru"},
        {"es_ES", "es"},
        {"es-419", "es"},
        {"pt_BR.UTF-8", "pt_BR"},
        {"pt_PT", "pt_BR"},
        {"pt", "pt_BR"},
        {"de_AT.UTF-8@euro", "de"},
        {"fr_CA", "fr"},
        {"nl_NL", "en"},
        {"other", "en"},
        {"Chinese", "en"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(lang::kLanguages[lang::languageOfLocale(c.locale)].code, c.expected)
            << (c.locale ? c.locale : "(none)");
    }
}

// The page's choice: its ?lang= where that names a language, else the
// first of the browser's tags the game has a language for, by the same
// rule as a locale (in any case: browsers differ in it).
TEST(LanguageChoice, ThePageAsksByLangThenByTheBrowsersTags) {
    // A script outweighs a region: zh-Hant-CN gives zh_TW and zh-Hans-HK gives zh_CN. In
    // "nl,de,ja" the unknown nl is passed over for de, though nl alone ends in English. "kok" must
    // not match ko by its first letters, and "C" is an unknown tag here, not the Japanese default
    // it is as a locale.
    const struct {
        const char* asked;
        const char* tags;
        const char* expected;
    } cases[] = {
        {"", "zh-TW", "zh_TW"},   {"", "zh-HK", "zh_TW"},   {"", "zh-Hant", "zh_TW"}, {"", "zh-Hant-CN", "zh_TW"},
        {"", "zh-tw", "zh_TW"},   {"", "zh-CN", "zh_CN"},   {"", "zh", "zh_CN"},      {"", "zh-Hans-HK", "zh_CN"},
        {"", "pt-PT", "pt_BR"},   {"", "ko-KR", "ko"},      {"", "es-419", "es"},     {"", "en-GB", "en"},
        {"", "ja-JP", "ja"},      {"", "nl", "en"},         {"", "nl,de,ja", "de"},   {"", "kok", "en"},
        {"", "", "ja"},           {nullptr, nullptr, "ja"}, {"", ",,", "ja"},         {"ko", "de", "ko"},
        {"zh_TW", "ja", "zh_TW"}, {"xx", "de", "de"},       {"", "C", "en"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(lang::kLanguages[lang::languageOfBrowser(c.asked, c.tags)].code, c.expected)
            << (c.asked ? c.asked : "(none)") << " / " << (c.tags ? c.tags : "(none)");
    }
}

// Sets the variables of one case and clears the others.
void environment(std::initializer_list<std::pair<const char*, const char*>> values) {
    // Clearing comes first so that neither the previous case nor the settings of the machine
    // running the test can decide the result.
    for (const char* name : {"OLVEND_LANG", "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(name);
    for (const auto& [name, value] : values) setenv(name, value, 1);
}

TEST(LanguageChoice, CommandLineThenOlvendLangThenTheUsersLanguage) {
    struct Case {
        const char* commandLine;
        // The list only refers to its values, which live as long as the cases array below; a copy
        // of a Case kept longer than that would point at nothing.
        std::initializer_list<std::pair<const char*, const char*>> environment;
        const char* expected;
        bool problem;
    };
    // The rows step down the order of precedence. LC_ALL beats LC_MESSAGES, which beats LANG, so
    // zh_HK wins over de_DE. An unknown name is reported and the next source is asked: "xx" falls
    // to OLVEND_LANG's es, and "english" to LANG's en_US.
    const Case cases[] = {
        {nullptr, {}, "ja", false},
        {nullptr, {{"LANG", "en_GB.UTF-8"}}, "en", false},
        {nullptr, {{"LANG", "C.UTF-8"}, {"LANGUAGE", "fr"}}, "ja", false},  // C ignores LANGUAGE
        {nullptr, {{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "ko:en"}}, "ko", false},
        {nullptr, {{"LANG", "ja_JP.UTF-8"}, {"LC_MESSAGES", "de_DE.UTF-8"}}, "de", false},
        {nullptr, {{"LC_MESSAGES", "de_DE.UTF-8"}, {"LC_ALL", "zh_HK.UTF-8"}}, "zh_TW", false},
        {nullptr, {{"LANG", "fr_FR.UTF-8"}, {"OLVEND_LANG", "ja"}}, "ja", false},
        {nullptr, {{"OLVEND_LANG", "pt_BR"}}, "pt_BR", false},
        {"ja", {{"OLVEND_LANG", "en"}, {"LANG", "en_US.UTF-8"}}, "ja", false},
        {"ru", {{"OLVEND_LANG", "ja"}}, "ru", false},
        {"xx", {{"OLVEND_LANG", "es"}, {"LANG", "en_US.UTF-8"}}, "es", true},
        {nullptr, {{"OLVEND_LANG", "english"}, {"LANG", "en_US.UTF-8"}}, "en", true},
    };
    for (const Case& c : cases) {
        environment(c.environment);
        // Fresh for each case, so a complaint from an earlier row cannot count for this one.
        std::string problem;
        EXPECT_STREQ(lang::kLanguages[lang::chooseLanguage(c.commandLine, problem)].code, c.expected)
            << (c.commandLine ? c.commandLine : "(no --lang)") << " / " << lang::userLocale();
        EXPECT_EQ(!problem.empty(), c.problem) << problem;
    }
    // Leaves the five variables unset for later tests; the values they had before this test are
    // not put back.
    environment({});
}

// The language's own face at the game's size, as the window draws with it.
class LanguageFace {
public:
    explicit LanguageFace(std::size_t language) : shown_(language) {
        // Stays in the body because shown_ must have set the language first. The member choice is
        // declared above shown_, so looking the font up in its initialiser would happen in the
        // language set before.
        choice = platform::findGameFont();
        raster_.start("");
        raster_.setCellHeight(28);
        raster_.setAntialiased(true);
        // SDL_ttf counts its initialisations, so only a successful one, remembered in ttf_, is
        // matched by TTF_Quit in the destructor.
        if (TTF_Init() == 0) {
            ttf_ = true;
            // This second handle on the font only answers which characters it has; widths come
            // from raster_.
            font_ = TTF_OpenFontIndex(choice.file.c_str(), 28, choice.index);
        }
    }
    ~LanguageFace() {
        // A font has to be closed while SDL_ttf is still running, hence before TTF_Quit.
        if (font_ != nullptr) TTF_CloseFont(font_);
        if (ttf_) TTF_Quit();
    }
    // To be asked before has(), which hands font_ on without a null check.
    bool usable() const { return raster_.hasFont() && font_ != nullptr; }
    // A line's width as drawn: the face's advances and the emboldening.
    int width(const std::string& line) const {
        if (line.empty()) return 0;
        SDL_Surface* drawn = raster_.rasterise(line.c_str(), 0xffffff, 29, 1.0);
        const int w = drawn != nullptr ? drawn->w : 0;
        // The surface belongs to the caller, so it is freed once its width is read.
        if (drawn != nullptr) SDL_FreeSurface(drawn);
        return w;
    }
    bool has(char32_t c) const { return TTF_GlyphIsProvided32(font_, c) != 0; }
    platform::FontChoice choice;

private:
    InLanguage shown_;
    platform::TextRaster raster_;
    bool ttf_ = false;
    TTF_Font* font_ = nullptr;
};

// Empty lines are kept, so an index is also the row on the screen: "a\n\nb" gives "a", "" and "b",
// with b in row 2. An empty text gives one empty line.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return lines;
        start = end + 1;
    }
}

// Measures each line at every place its text was drawn, since one text may stand on several
// screens with different room. The Japanese is measured as it is; the other languages must have a
// translation, or the test stops.
TEST(TranslationFit, EveryLineFitsItsPlaceInItsLanguagesFace) {
    for (std::size_t language = 0; language < lang::kLanguageCount; ++language) {
        const std::string code = lang::kLanguages[language].code;
        const LanguageFace face(language);
        ASSERT_TRUE(face.usable()) << code << ": cannot open " << face.choice.file;
        int closest = texts::kScreenRight;
        std::string closestLine;
        for (const texts::GameText& text : gameTexts()) {
            const char* shown = language == lang::kJapanese
                                    ? text.text.c_str()
                                    : lang::find(static_cast<int>(language), "", text.text.c_str());
            ASSERT_NE(shown, nullptr) << code << ": " << text.text;
            const std::vector<std::string> lines = linesOf(shown);
            for (std::size_t row = 0; row < lines.size(); ++row) {
                const int width = face.width(lines[row]);
                for (const texts::Place& place : text.places) {
                    // The right edge is asked for at the line's own height, first row at place.y
                    // and each further one kLineAdvance lower, because the edge may differ from
                    // row to row.
                    const int right = place.rightAt(place.y + static_cast<int>(row) * texts::kLineAdvance);
                    EXPECT_LE(place.x + width, right)
                        << code << ": \"" << lines[row] << "\" in " << texts::screenName(place.screen) << " at ("
                        << place.x << ", " << place.y << "), line " << row + 1 << ", is " << width
                        << " px wide; its room ends at x " << right;
                    if (right - place.x - width < closest) {
                        closest = right - place.x - width;
                        closestLine = lines[row] + " (" + std::to_string(width) + " px from x " +
                                      std::to_string(place.x) + ", room to x " + std::to_string(right) + ")";
                    }
                }
            }
        }
        // The figures, for whoever edits a translation.
        std::printf("tightest %s line: %s, %d px to spare\n", code.c_str(), closestLine.c_str(), closest);
    }
}

// No character shows as a blank box: every one a language draws, the game's
// texts and the how-to-play heading, is in the face it is drawn in.
TEST(TranslationFont, EveryCharacterIsInItsLanguagesFace) {
    for (std::size_t language = 0; language < lang::kLanguageCount; ++language) {
        const std::string code = lang::kLanguages[language].code;
        const LanguageFace face(language);
        ASSERT_TRUE(face.usable()) << code;
        std::vector<std::string> drawn;
        for (const texts::GameText& text : gameTexts()) {
            const char* shown = lang::find(static_cast<int>(language), "", text.text.c_str());
            // A text without a translation is drawn in Japanese, so those characters are then
            // looked for in this language's face.
            drawn.push_back(shown != nullptr ? shown : text.text);
        }
        const char* heading = lang::find(static_cast<int>(language), "picture", lang::phrase::kHowToPlayHeading);
        drawn.push_back(heading != nullptr ? heading : lang::phrase::kHowToPlayHeading);
        for (const std::string& text : drawn) {
            for (const char32_t c : codePoints(text)) {
                // A line break is never drawn and a space has no ink, so neither needs a glyph.
                if (c == '\n' || c == ' ') continue;
                EXPECT_TRUE(face.has(c)) << code << ": U+" << std::hex << static_cast<unsigned>(c) << " of \"" << text
                                         << "\" is not in " << face.choice.file;
            }
        }
    }
}

}  // namespace
