// The Windows message box's text for the files missing or broken at start,
// in the player's language.
#include <gtest/gtest.h>

#include "language/language_choice.h"
#include "language/translation.h"
#include "platform/problems.h"
#include "platform/sdl/problems_box.h"

namespace {

using platform::FileProblem;

// Sets the language for one test and puts Japanese back after it.
struct InLanguage {
    // languageNamed's result is dereferenced straight away, so `code` must name a language the
    // game has.
    explicit InLanguage(const char* code) { lang::setLanguage(*lang::languageNamed(code)); }
    ~InLanguage() { lang::setLanguage(lang::kJapanese); }
};

// One entry for each kind of path: a full one inside the game folder with mixed slashes, one
// already relative, and a full one outside the folder. The flag picks the wording: true gives "is
// missing", false "cannot be read".
const std::vector<FileProblem> kThree = {
    {"C:\\games\\olvend\\font/olvend-latin.ttf", true, platform::kWithoutText},
    {"img/Title 1.jpg", false, platform::kWithoutPicture},
    {"D:\\elsewhere\\mp3/title.mp3", true, platform::kWithoutMusic},
};

TEST(ProblemsBox, NamesEachFileFromTheGameFolderWithBackslashes) {
    const InLanguage english("en");
    // The first path loses the folder given here and has its slash turned round. The third lies
    // elsewhere, so it keeps its drive and folders.
    EXPECT_EQ(platform::problemsBoxText(kThree, "C:\\games\\olvend\\"),
              "Some game files are missing or damaged:\n\n"
              "font\\olvend-latin.ttf is missing: the game plays without text.\n"
              "img\\Title 1.jpg cannot be read: the game plays without this picture.\n"
              "D:\\elsewhere\\mp3\\title.mp3 is missing: the game plays without this music.\n"
              "\nThe game plays on without them. Unpacking the zip again puts them back.");
}

TEST(ProblemsBox, OneFileIsOneFile) {
    const InLanguage english("en");
    EXPECT_EQ(platform::problemsBoxText({{"font/olvend-latin.ttf", true, platform::kWithoutText}}, ""),
              "A game file is missing or damaged:\n\n"
              "font\\olvend-latin.ttf is missing: the game plays without text.\n"
              "\nThe game plays on without it. Unpacking the zip again puts it back.");
}

// A Japanese player reads Japanese, and every language says the box in its
// own words, each file named as it is.
TEST(ProblemsBox, SpeaksThePlayersLanguage) {
    {
        // The inner block ends this guard before the loop below sets languages itself.
        const InLanguage japanese("ja");
        EXPECT_EQ(platform::problemsBoxText({{"img/MAP.png", true, platform::kWithoutPicture}}, ""),
                  "ゲームのファイルが見つからないか、壊れています：\n\n"
                  "img\\MAP.png が見つかりません：この絵なしで遊べます。\n"
                  "\nこのまま遊べます。zip をもう一度展開すれば元に戻ります。");
    }
    for (std::size_t i = 0; i < lang::kLanguageCount; ++i) {
        lang::setLanguage(static_cast<int>(i));
        const std::string text = platform::problemsBoxText(kThree, "C:\\games\\olvend\\");
        for (const char* named : {"font\\olvend-latin.ttf", "img\\Title 1.jpg", "D:\\elsewhere\\mp3\\title.mp3"}) {
            EXPECT_NE(text.find(named), std::string::npos) << lang::kLanguages[i].code << ": " << text;
        }
        // No name in kThree holds a brace, so one found here comes from the translation.
        EXPECT_EQ(text.find('{'), std::string::npos) << lang::kLanguages[i].code << ": a placeholder left: " << text;
        // The Japanese text above holds these characters; elsewhere they would mean a Japanese
        // sentence was shown.
        if (i != lang::kJapanese) {
            EXPECT_EQ(text.find("見つ"), std::string::npos) << lang::kLanguages[i].code << ": " << text;
        }
    }
    // The loop has no guard, so Japanese is put back by hand. A failed EXPECT does not leave the
    // test, so this line is still reached.
    lang::setLanguage(lang::kJapanese);
}

}  // namespace
