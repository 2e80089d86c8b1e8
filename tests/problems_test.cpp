// The Windows message box's text for the files missing or broken at start.
#include <gtest/gtest.h>

#include "platform/problems.h"

namespace {

using platform::FileProblem;

TEST(ProblemsBox, NamesEachFileFromTheGameFolderWithBackslashes) {
    const std::vector<FileProblem> problems = {
        {"C:\\games\\olvend\\font/ipag.ttf", true, "the game plays without text"},
        {"img/Title 1.jpg", false, "the game plays without this picture"},
        {"D:\\elsewhere\\mp3/title.mp3", true, "the game plays without this music"},
    };
    const std::string text = platform::problemsBoxText(problems, "C:\\games\\olvend\\");
    EXPECT_EQ(text,
              "Some files of the game are missing or damaged:\n\n"
              "font\\ipag.ttf is missing: the game plays without text.\n"
              "img\\Title 1.jpg cannot be read: the game plays without this picture.\n"
              "D:\\elsewhere\\mp3\\title.mp3 is missing: the game plays without this music.\n"
              "\nThe game plays on without them. Unpacking the zip again puts them back.");
}

TEST(ProblemsBox, OneFileIsOneFile) {
    const std::string text = platform::problemsBoxText({{"font/ipag.ttf", true, "the game plays without text"}}, "");
    EXPECT_EQ(text,
              "A file of the game is missing or damaged:\n\n"
              "font\\ipag.ttf is missing: the game plays without text.\n"
              "\nThe game plays on without it. Unpacking the zip again puts it back.");
}

}  // namespace
