#include "platform/sdl/problems_box.h"

#include "platform/problems.h"

namespace platform {

bool showProblemsBox(SDL_Window* parent, const std::function<void(const std::string&)>& shown) {
    const std::vector<FileProblem> problems = endGathering();
    if (problems.empty()) return false;
    // The files are named from the game's own folder, where the player
    // unpacked them.
    std::string folder;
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
