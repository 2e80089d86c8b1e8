/*
 * Pairs each Japanese phrase from outside the game's own texts with the context it is translated
 * under, a plural where it has one, and a note for translators. The page's rows spell their text
 * out here, while the help, problems and picture rows take theirs from the constants in phrases.h,
 * so the table and code using those constants cannot drift apart. No translation is kept here:
 * look-ups go by context and exact id, so changing one character of an id cuts it off from
 * translations filed under the old wording.
 */
#include "language/phrases.h"

namespace lang {

using namespace phrase;

// Row order carries meaning beyond the template, because some notes point at their neighbours:
// "that panel" in page:again is the one in page:ended, "as above" in kBoxUnreadable leans on
// kBoxMissing, and kBoxMissing's "three phrases below" are the kWithout rows. Move such rows
// together or reword their notes. Adjacent string literals join with nothing between them, so a
// long text or note split over lines needs its own space at the break. A null third field marks a
// phrase without plural forms.
extern const Phrase kPhrases[] = {
    {"page:start", "キーを押すか、タップしてスタート", nullptr,
     "The web page: the hint over the game before the first key or tap, which starts the sound."},
    {"page:ended", "ゲームは終了しました", nullptr, "The web page: the panel once the game has ended."},
    {"page:again", "もう一度遊ぶ", nullptr, "The web page: the button on that panel that starts the game again."},
    {"page:failed", "ゲームを読み込めませんでした", nullptr,
     "The web page: the panel when the game could not be loaded."},
    {"page:fullscreen", "全画面 (F11)", nullptr, "The web page: the full-screen button's label."},
    {"page:loading", "読み込み中", nullptr, "The web page: the loading screen's label, for screen readers."},
    {"page:language", "言語", nullptr, "The web page: the language menu's label."},
    {"page:up", "上", nullptr, "The web page: the on-screen pad's up button, for screen readers."},
    {"page:down", "下", nullptr, "The web page: the on-screen pad's down button, for screen readers."},
    {"page:left", "左", nullptr, "The web page: the on-screen pad's left button, for screen readers."},
    {"page:right", "右", nullptr, "The web page: the on-screen pad's right button, for screen readers."},
    {"page:menu", "メニュー", nullptr,
     "The web page: the on-screen pad's menu button (the game's pause menu), for screen readers."},
    {"page:selected", "（選択中）", nullptr,
     "The web page: what a screen reader reads after the selected entry of a menu or a prompt. Give it its own "
     "spaces and brackets, as it is appended to the entry as it stands (English: \" (selected)\")."},
    {"page:title", "Olvend：受験生の部屋をめぐる短い探索ゲーム", nullptr,
     "The web page: its title, in the browser's tab, a search result and a link's preview."},
    {"page:description",
     "大学受験を控えた学生を導いて部屋を歩き回り、五つのものを調べ、「はい」か「いいえ」で答えて、三つのエンディングの"
     "どれかにたどり着く短い探索ゲーム。ブラウザでそのまま遊べます。",
     nullptr, "The web page: what a search result or a link's preview says of it. At most about 160 characters."},
    {"page:noscript",
     "Olvend を遊ぶには JavaScript と WebAssembly "
     "が必要です。ブラウザの設定で有効にしてから、このページを読み込み直して"
     "ください。",
     nullptr,
     "The web page: what a browser that runs no script shows instead of the game, in every language at once. Keep "
     "JavaScript and WebAssembly as they are."},
    {"help", kHelpAbout, nullptr, "olvend --help: what the game is. Lines of at most 76 columns."},
    {"help", kHelpLanguage, nullptr,
     "olvend --help: how the language is chosen; the list of codes follows it. Keep --lang CODE, OLVEND_LANG "
     "and the variables' names as they are. Lines of at most 76 columns."},
    {"help", kHelpControls, nullptr, "olvend --help: the controls. Lines of at most 76 columns."},
    {"help", kHelpPack, nullptr, "olvend --help: where the pictures and music are read from."},
    {"help", kHelpOther, nullptr, "olvend --help: the last line."},
    {"problems", kBoxHeading, kBoxHeadingSeveral,
     "The Windows message box that names the files missing or damaged at start: its first line, for one file "
     "or for several."},
    {"problems", kBoxMissing, nullptr,
     "The Windows message box: one line for a missing file. Keep {file} (the file's name) and {without} "
     "(one of the three phrases below)."},
    {"problems", kBoxUnreadable, nullptr, "The Windows message box: one line for a damaged file, as above."},
    {"problems", kWithoutText, nullptr, "The Windows message box: what the game does without its font."},
    {"problems", kWithoutPicture, nullptr, "The Windows message box: what the game does without one of its pictures."},
    {"problems", kWithoutMusic, nullptr,
     "The Windows message box: what the game does without one of its pieces of music."},
    {"problems", kBoxClosing, kBoxClosingSeveral,
     "The Windows message box: its last line, for one missing file or for several."},
    {"picture", kHowToPlayHeading, nullptr,
     "The heading painted at the top of the how-to-play picture, from x 52, 40 px high: at most 540 px wide "
     "(a longer one is painted smaller)."},
};
// Counted from the array, so a new row needs no change here. It has to follow the definition in
// this file: the header declares kPhrases without a size, and sizeof needs the complete array. No
// null row ends the table, so a loop over it must stop at this count.
extern const unsigned kPhraseCount = sizeof kPhrases / sizeof kPhrases[0];

}  // namespace lang
