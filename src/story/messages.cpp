#include <initializer_list>

#include "platform/kit.h"
#include "room/room.h"
#include "state/assets.h"
#include "state/game_state.h"
#include "story/prompts.h"
#include "story/story.h"

namespace {

struct Line {
    const char* text;
    int x;
    const Prompt* prompt;  // nullptr: no prompt under this line
};

// Each spot's line: before every spot has been seen, after, and once the
// study prompt is ready (which implies "after"; only the Desk says more).
struct SpotLines {
    Spot spot;
    Line early;
    Line allSeen;
    Line ready;
};

constexpr Line kDeskAllSeen = {"いつまでこんな生活を続けるんだろう", 100, nullptr};
constexpr Line kTvAllSeen = {"何も面白くない。", 100, nullptr};
constexpr Line kWardrobeAllSeen = {"どの制服もぼろいな。", 100, nullptr};
constexpr Line kBedAllSeen = {"今日はもう寝よう。", 100, &kSleepPrompt};
constexpr Line kDoorAllSeen = {"もう限界なんだ、僕には無理なんだ\n受験生活なんてやめてしまいたい", 50, &kQuitPrompt};

// In drawing order.
constexpr SpotLines kSpotLines[] = {
    {Spot::Desk,
     {"教材が並んでいる、今は勉強したくないや。", 100, nullptr},
     kDeskAllSeen,
     {"...やっぱり、勉強しないとな", 100, &kStudyPrompt}},
    {Spot::Tv, {"あまり面白い番組はやってないな。", 100, nullptr}, kTvAllSeen, kTvAllSeen},
    {Spot::Wardrobe, {"最近は制服しか着てない。", 100, nullptr}, kWardrobeAllSeen, kWardrobeAllSeen},
    {Spot::Bed, {"今日はもう寝ようか。", 100, &kSleepPrompt}, kBedAllSeen, kBedAllSeen},
    {Spot::Door, {"外に出たいってわけでもない。", 100, nullptr}, kDoorAllSeen, kDoorAllSeen},
};

const Line& chooseLine(const SpotLines& lines) {
    if (studyPromptReady()) return lines.ready;
    return allSpotsSeen() ? lines.allSeen : lines.early;
}

constexpr const char* kMonologue = "僕は北見　歩。\n半年後に受験を控えた受験生なんだけど...";

bool monologueShown() {
    return game.playerX == (800 - game.playerWidth) / 2 && game.playerY == 320 && game.inDialogue == 1;
}

}  // namespace

void drawRoomMessages() {
    // Every step is tested whatever the ones before it drew, and each redraws
    // the room under its text (stepping the walk cycle again).
    if (monologueShown()) {
        drawRoom();
        DrawString(100, 480, kMonologue, assets.colorWhite);
    }
    for (const SpotLines& lines : kSpotLines) {
        if (game.inDialogue != 1 || !inSpotZone(lines.spot)) continue;
        drawRoom();
        const Line& line = chooseLine(lines);
        DrawString(line.x, 480, line.text, assets.colorWhite);
        if (line.prompt != nullptr) drawPrompt(*line.prompt);
    }
}

void prepareStoryTexts() {
    platform::prepareText(kMonologue, assets.colorWhite);
    for (const SpotLines& lines : kSpotLines) {
        for (const Line* line : {&lines.early, &lines.allSeen, &lines.ready}) {
            platform::prepareText(line->text, assets.colorWhite);
        }
    }
    for (const Prompt* prompt : {&kSleepPrompt, &kStudyPrompt, &kQuitPrompt}) preparePromptTexts(*prompt);
}
