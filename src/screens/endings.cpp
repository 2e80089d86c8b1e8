/*
 * Runs the ending sequences from one table, where each row ties a screen to its page counter in
 * game, its lines, its picture and the screen that follows. A caller finds the row with endingFor,
 * then updateEnding advances the counter on a confirmation and drawEnding reads the same counter
 * to pick the line.
 */
#include "screens/endings.h"

#include "input/input.h"
#include "platform/kit.h"

namespace {

constexpr EndingPage kSleepPages[] = {
    {"今日は寝ることにした。", 290, 200},
    {"明日もまた勉強漬けの「いつも」が始まる。", 200, 200},
    {"終わりの見えない毎日が", 200, 200},
    {"clear1 繰り返し", 200, 200},
};

constexpr EndingPage kStudyPages[] = {
    {"あれから半年、めげずに勉強し続けたおかげで\n僕は第一志望の大学に合格した！", 100, 200},
    {"確かに勉強はやらなくても生きてはいける。", 100, 200},
    {"やらなくてもいい。\nけどやった方が道は広がるんじゃないか", 100, 200},
    {"希望を胸に僕は新たな世界へと一歩踏み出す。", 100, 200},
    {"     clear2 やらなくてもいい", 100, 200},
};

constexpr EndingPage kLeavePages[] = {
    {"受験をやめることにした僕は\n半ば勘当される形で家を出た。", 200, 200},
    {"今はバイトで食いつなぎながら\nミュージシャンとして活動している。", 200, 200},
    {"勉強なんかやらなくても\nこうしてやりたいことをできている。", 200, 200},
    {"clear3 やらなくてもいい...けど", 200, 200},
};

// The page counts are written by hand and must match the arrays above: a larger number would make
// the loops and lookups read past the end.
constexpr Ending kEndings[] = {
    {Clear1, &GameState::clear1Page, kSleepPages, 4, Title, ClearImage1, &Assets::colorBlack},
    {Clear2, &GameState::clear2Page, kStudyPages, 5, Title2, ClearImage2, &Assets::colorBlack},
    {Clear3, &GameState::clear3Page, kLeavePages, 4, Title3, ClearImage3, &Assets::colorWhite},
};

}  // namespace

const Ending* endingFor(std::int32_t screen) {
    for (const Ending& ending : kEndings) {
        if (ending.screen == screen) return &ending;
    }
    // updateScreen and drawScreen dereference the result untested, so every screen they send here
    // needs a row.
    return nullptr;
}

void updateEnding(const Ending& ending) {
    if (!confirmPressed()) return;
    std::int32_t& page = game.*ending.page;
    ++page;
    // With 4 pages the counter goes 1, 2, 3 and the fourth confirmation makes it 4, which leaves
    // the sequence. The test is for equality, so a sequence must start below its page count;
    // resetPlay puts the counters back to 0.
    if (page == ending.pageCount) {
        StopMusic();
        PlayMusic(kTitleMusic, DX_PLAYTYPE_LOOP);
        game.screen = ending.next;
    }
}

void prepareEndingTexts() {
    for (const Ending& ending : kEndings) {
        for (int page = 0; page < ending.pageCount; ++page) {
            platform::prepareText(ending.pages[page].text, assets.*ending.color);
        }
    }
}

void drawEnding(const Ending& ending) {
    DrawGraph(0, 0, assets.images[ending.image], 0);
    const std::int32_t page = game.*ending.page;
    if (page >= 0 && page < ending.pageCount) {
        const EndingPage& line = ending.pages[page];
        DrawString(line.x, line.y, line.text, assets.*ending.color);
    }
}
