#include "platform/sdl/font_lookup.h"

#include <fontconfig/fontconfig.h>
#include <unistd.h>

namespace platform {
namespace {

// Checks a matched pattern; on success sets `file`.
bool suitable(FcPattern* match, std::string& file, std::string& problem) {
    FcChar8* path = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &path) != FcResultMatch || path == nullptr) {
        problem = "the match names no file";
        return false;
    }
    const std::string candidate = reinterpret_cast<const char*>(path);
    FcCharSet* charset = nullptr;
    if (FcPatternGetCharSet(match, FC_CHARSET, 0, &charset) != FcResultMatch || charset == nullptr ||
        !FcCharSetHasChar(charset, 0x3042) || !FcCharSetHasChar(charset, 0x6f22)) {
        problem = candidate + " has no Japanese glyphs";
        return false;
    }
    int spacing = FC_PROPORTIONAL;
    FcPatternGetInteger(match, FC_SPACING, 0, &spacing);
    // Japanese monospace faces are usually "dual": half-width Latin,
    // full-width kana and kanji, every cell on the same grid.
    if (spacing != FC_MONO && spacing != FC_DUAL) {
        problem = candidate + " is not fixed-pitch";
        return false;
    }
    file = candidate;
    return true;
}

}  // namespace

FontChoice findGameFont() {
    FontChoice choice;
    if (FcInit()) {
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("IPAGothic,monospace:lang=ja:spacing=dual"));
        if (pattern != nullptr) {
            FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
            FcDefaultSubstitute(pattern);
            FcResult result = FcResultNoMatch;
            FcPattern* match = FcFontMatch(nullptr, pattern, &result);
            if (match != nullptr) {
                suitable(match, choice.file, choice.problem);
                FcPatternDestroy(match);
            } else {
                choice.problem = "fontconfig found no font";
            }
            FcPatternDestroy(pattern);
        }
        // Only the path is kept: let fontconfig free its configuration now
        // rather than hold it (unreleased) for the whole run.
        FcFini();
    } else {
        choice.problem = "fontconfig could not start";
    }
    if (choice.file.empty() && access(kFallbackFontFile, R_OK) == 0) choice.file = kFallbackFontFile;
    return choice;
}

}  // namespace platform
