// The message box that tells a Windows player which files were missing or
// broken at start (see platform/problems.h).
#pragma once

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/problems.h"

namespace platform {

// Shows the file problems gathered since the start in one message box over
// `parent`, and waits for the player to close it; `shown` is told its text
// first (for the trace). Nothing when there were none, or on a platform
// without the box. Ends the gathering either way. True when a box was
// shown (or tried).
bool showProblemsBox(SDL_Window* parent, const std::function<void(const std::string&)>& shown);

// The box's text, in the player's language: one line a file, named
// relative to `folder` (the game's own folder, where the zip was unpacked)
// when it lies inside it, with Windows' backslashes, and what the game does
// without it.
std::string problemsBoxText(const std::vector<FileProblem>& problems, const std::string& folder);

}  // namespace platform
