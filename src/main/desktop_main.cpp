// The game's entry point. "--help" and "--version" answer and exit,
// "--lang CODE" chooses the language; every other argument is ignored.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "language/language_choice.h"
#include "language/translation.h"
#include "main/game_loop.h"
#include "platform/problems.h"
#include "platform/sdl/asset_pack.h"
#include "platform/sdl/real_face.h"

#ifndef OLVEND_VERSION
#define OLVEND_VERSION "unknown"
#endif

namespace {

// --help's paragraphs, as written in Japanese and translated under the
// context "help"; after the one about the language, the codes, each with
// the language's own name.
constexpr const char* kHelpParagraphs[] = {
    "Olvend：短い探索ゲーム。受験を控えた学生が自分の部屋を歩き回り、\n"
    "三つのエンディングのどれかにたどり着きます。",
    "言語：--lang CODE、なければ環境変数 OLVEND_LANG、なければあなたの言語\n"
    "（LANGUAGE、LC_ALL、LC_MESSAGES、LANG。Windows では Windows の表示言語）。\n"
    "C と POSIX のロケール、または何も設定されていなければ日本語、\n"
    "一覧にないほかの言語なら英語です。CODE は次のいずれか：",
    "操作：矢印キーか W A S D で歩く、Return（パッドの A）で調べる・決定、\n"
    "Z で決定、X（パッドの B）でメニュー、Escape で終了。\n"
    "F11 か Alt+Return でウィンドウと全画面を切り替え。ウィンドウの大きさは\n"
    "変えられ、絵は形を保ちます。M で音楽を消し、もう一度押すと戻ります。",
    "絵と音楽は今いるディレクトリの「img」と「mp3」フォルダーから読みます。\n"
    "どちらもなければ、インストールされたものを使います。",
    "ほかの引数は無視します。",
};
constexpr int kLanguageParagraph = 1;

std::string helpText() {
    std::string text = "Usage: olvend [--lang CODE] [--help | --version]\n";
    for (int i = 0; i < static_cast<int>(std::size(kHelpParagraphs)); ++i) {
        text += std::string("\n") + lang::words("help", kHelpParagraphs[i]) + "\n";
        if (i != kLanguageParagraph) continue;
        for (std::size_t k = 0; k < lang::kLanguageCount; ++k) {
            std::string code = lang::kLanguages[k].code;
            code.resize(std::max<std::size_t>(code.size(), 7), ' ');
            text += "  " + code + lang::kLanguages[k].name + "\n";
        }
    }
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    const char* language = nullptr;
    bool help = false;
    bool version = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--lang") == 0) {
            language = i + 1 < argc ? argv[++i] : "";
        } else if (std::strncmp(argv[i], "--lang=", 7) == 0) {
            language = argv[i] + 7;
        } else if (std::strcmp(argv[i], "--help") == 0) {
            help = true;
        } else if (std::strcmp(argv[i], "--version") == 0) {
            version = true;
        }
    }
    std::string problem;
    lang::setLanguage(lang::chooseLanguage(language, problem));
    if (help) {
        std::fputs(helpText().c_str(), stdout);
        return 0;
    }
    if (version) {
        std::puts("olvend " OLVEND_VERSION);
        return 0;
    }
    if (!problem.empty()) platform::reportProblem(problem);
    // Before the game starts: it opens "img/..." and "mp3/..." relative to
    // wherever the process stands.
    platform::enterAssetPack();
    return platform::runOnRealFace([] { return runGame().exitCode; });
}
