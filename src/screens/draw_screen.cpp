#include "platform/kit.h"
#include "room/room.h"
#include "screens/endings.h"
#include "screens/menus.h"
#include "screens/screens.h"
#include "state/assets.h"
#include "state/game_state.h"
#include "story/story.h"

namespace {

struct TextLine {
    const char* text;
    int x;
    int y;
};

// Drawn through DrawFormatString; none holds a conversion. The second is
// two lines: in one it would run 124 pixels off the 800-pixel screen and
// hide the pad's button, so it breaks after "よ！" (a \n, 29 pixels lower).
constexpr TextLine kHowToPlayLines[] = {
    {"十字ボタンで移動だよ！", 50, 100},
    {"調べたい物の前でEnterキー押すと調べられるよ！\nリモコンならAボタン！", 50, 200},
    {"Xキーでメニューを開けるよ！リモコンならBボタン！", 50, 300},
    {"以上！説明終わり！", 50, 400},
};

struct FinalScreen {
    ScreenId screen;
    ImageId image;
    unsigned Assets::*exitColor;
};

constexpr FinalScreen kFinalScreens[] = {
    {Title2, TitleImage2, &Assets::colorBlack},
    {Title3, TitleImage3, &Assets::colorWhite},
};

constexpr const char* kThanks = "Thank you for playing!";
constexpr const char* kExitLine = "ゲーム終了";
constexpr const char* kPauseHeading = "ポーズ";
constexpr const char* kPauseNote = "セーブ機能はないです...";

void drawTitle() {
    DrawGraph(0, 0, assets.images[TitleImage1], 0);
    drawMenu(kTitleMenu);
}

void drawFinalScreen(const FinalScreen& final) {
    DrawGraph(0, 0, assets.images[final.image], 1);
    DrawString(350, 480, kThanks, assets.colorRed);
    DrawString(350, 510, kExitLine, assets.*final.exitColor);  // never drawn as a selected entry
}

void drawHowToPlay() {
    DrawGraph(0, 0, assets.images[HowToPlayImage], 0);
    for (const TextLine& line : kHowToPlayLines) {
        DrawFormatString(line.x, line.y, assets.colorWhite, "%s", line.text);
    }
}

void drawPause() {
    // The room shows behind the menu; its messages do not.
    drawRoom();
    DrawString(300, 180, kPauseHeading, assets.colorWhite);
    drawMenu(kPauseMenu);
    DrawString(330, 330, kPauseNote, assets.colorWhite);
}

}  // namespace

void prepareScreenTexts() {
    prepareMenuTexts(kTitleMenu);
    prepareMenuTexts(kPauseMenu);
    prepareEndingTexts();
    for (const TextLine& line : kHowToPlayLines) platform::prepareText(line.text, assets.colorWhite);
    platform::prepareText(kThanks, assets.colorRed);
    for (const FinalScreen& final : kFinalScreens) platform::prepareText(kExitLine, assets.*final.exitColor);
    platform::prepareText(kPauseHeading, assets.colorWhite);
    platform::prepareText(kPauseNote, assets.colorWhite);
}

void drawScreen() {
    ClearDrawScreen();
    switch (game.screen) {
        case Title: drawTitle(); break;
        case Title2: drawFinalScreen(kFinalScreens[0]); break;
        case Title3: drawFinalScreen(kFinalScreens[1]); break;
        case HowToPlay: drawHowToPlay(); break;
        case Room:
            drawRoom();
            drawRoomMessages();
            break;
        case Pause: drawPause(); break;
        case Clear1:
        case Clear2:
        case Clear3: drawEnding(*endingFor(game.screen)); break;
        default: break;  // 6: the frame is only cleared and flipped
    }
    ScreenFlip();
}
