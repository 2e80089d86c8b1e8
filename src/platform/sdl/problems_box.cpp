/*
 * Turns the gathered file problems into one translated text and shows it in a warning box.
 * showProblemsBox() takes the list from endGathering(), looks up the game's folder and passes both
 * to problemsBoxText(), which builds a line per problem with shownName() for the path and filled()
 * for the sentence. If the box cannot be shown, that is reported and the game carries on.
 */
#include "platform/sdl/problems_box.h"

#include "language/translation.h"
#include "platform/problems.h"

namespace platform {
namespace {

// "font/ipag.ttf" for "C:\games\olvend\font/ipag.ttf" in "C:\games\olvend\",
// with backslashes throughout: how Explorer shows the player's own folder.
std::string shownName(const std::string& file, const std::string& folder) {
    std::string name = file;
    // Compared byte for byte before the slashes are turned, so a file elsewhere, or a folder spelt
    // differently, keeps its full path.
    if (!folder.empty() && name.size() > folder.size() && name.compare(0, folder.size(), folder) == 0) {
        name.erase(0, folder.size());
        while (!name.empty() && (name.front() == '/' || name.front() == '\\')) name.erase(0, 1);
    }
    for (char& c : name) {
        if (c == '/') c = '\\';
    }
    return name;
}

// A sentence of the box with {file} and {without} filled in.
std::string filled(std::string sentence, const std::string& file, const std::string& without) {
    // Replaces the first occurrence of each placeholder; a translated sentence that lacks one is
    // left as it is.
    for (const auto& [name, value] : {std::pair<std::string, std::string>{"{file}", file}, {"{without}", without}}) {
        const std::size_t at = sentence.find(name);
        if (at != std::string::npos) sentence.replace(at, name.size(), value);
    }
    return sentence;
}

}  // namespace

std::string problemsBoxText(const std::vector<FileProblem>& problems, const std::string& folder) {
    // Passed to lang::words() with two wordings, one for a single file and one for several.
    const long count = static_cast<long>(problems.size());
    std::string text = lang::words("problems", "ゲームのファイルが見つからないか、壊れています：",
                                   "ゲームのファイルがいくつか見つからないか、壊れています：", count);
    text += "\n\n";
    for (const FileProblem& problem : problems) {
        const char* sentence = problem.missing ? lang::words("problems", "{file} が見つかりません：{without}。")
                                               : lang::words("problems", "{file} を読めません：{without}。");
        // The stored `without` text is itself a key, translated here before it goes into the
        // sentence.
        text +=
            filled(sentence, shownName(problem.file, folder), lang::words("problems", problem.without.c_str())) + "\n";
    }
    text += "\n";
    text += lang::words("problems", "このまま遊べます。zip をもう一度展開すれば元に戻ります。",
                        "このまま遊べます。zip をもう一度展開すればすべて元に戻ります。", count);
    return text;
}

bool showProblemsBox(SDL_Window* parent, const std::function<void(const std::string&)>& shown) {
    const std::vector<FileProblem> problems = endGathering();
    if (problems.empty()) return false;
    // The files are named from the game's own folder, where the player
    // unpacked them.
    std::string folder;
    // SDL allocates this string, so it is freed once copied. On null the folder stays empty and
    // files are shown with their full paths.
    if (char* base = SDL_GetBasePath()) {
        folder = base;
        SDL_free(base);
    }
    const std::string text = problemsBoxText(problems, folder);
    if (shown) shown(text);
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, "Olvend", text.c_str(), parent) != 0) {
        reportProblem(std::string("cannot show the message box: ") + SDL_GetError());
    }
    return true;
}

}  // namespace platform
