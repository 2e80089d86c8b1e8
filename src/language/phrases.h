// The player's words outside the game's own texts, as written in Japanese
// (the source language of every translation): the page's, --help's, the
// Windows problems box's and the how-to-play picture's heading. Each is
// translated under its context; the template (olvend-texts --pot) lists
// them after the game's texts, with the note for translators given here.
#pragma once

namespace lang {

struct Phrase {
    const char* context;  // "page:NAME" (the page looks its words up by NAME), "help", "problems", "picture"
    const char* id;
    const char* plural;  // the Japanese for several, for a phrase with plural forms; else nullptr
    const char* note;    // for translators: where it stands, how much room it has
};

namespace phrase {
inline constexpr const char* kHelpAbout =
    "Olvend：短い探索ゲーム。受験を控えた学生が自分の部屋を歩き回り、\n"
    "三つのエンディングのどれかにたどり着きます。";
inline constexpr const char* kHelpLanguage =
    "言語：--lang CODE、なければ環境変数 OLVEND_LANG、なければあなたの言語\n"
    "（LANGUAGE、LC_ALL、LC_MESSAGES、LANG。Windows では Windows の表示言語）。\n"
    "C と POSIX のロケール、または何も設定されていなければ日本語、\n"
    "一覧にないほかの言語なら英語です。CODE は次のいずれか：";
inline constexpr const char* kHelpControls =
    "操作：矢印キーか W A S D で歩く、Return（パッドの A）で調べる・決定、\n"
    "Z で決定、X（パッドの B）でメニュー、Escape で終了。\n"
    "F11 か Alt+Return でウィンドウと全画面を切り替え。ウィンドウの大きさは\n"
    "変えられ、絵は形を保ちます。M で音楽を消し、もう一度押すと戻ります。";
inline constexpr const char* kHelpPack =
    "絵と音楽は今いるディレクトリの「img」と「mp3」フォルダーから読みます。\n"
    "どちらもなければ、インストールされたものを使います。";
inline constexpr const char* kHelpOther = "ほかの引数は無視します。";

inline constexpr const char* kBoxHeading = "ゲームのファイルが見つからないか、壊れています：";
inline constexpr const char* kBoxHeadingSeveral = "ゲームのファイルがいくつか見つからないか、壊れています：";
inline constexpr const char* kBoxMissing = "{file} が見つかりません：{without}。";
inline constexpr const char* kBoxUnreadable = "{file} を読めません：{without}。";
inline constexpr const char* kBoxClosing = "このまま遊べます。zip をもう一度展開すれば元に戻ります。";
inline constexpr const char* kBoxClosingSeveral = "このまま遊べます。zip をもう一度展開すればすべて元に戻ります。";
// What the game does without a file, as the box and the problem lines say
// it.
inline constexpr const char* kWithoutText = "文字なしで遊べます";
inline constexpr const char* kWithoutPicture = "この絵なしで遊べます";
inline constexpr const char* kWithoutMusic = "この音楽なしで遊べます";

inline constexpr const char* kHowToPlayHeading = "操作方法";
}  // namespace phrase

// Every phrase, in the template's order.
extern const Phrase kPhrases[];
extern const unsigned kPhraseCount;

}  // namespace lang
