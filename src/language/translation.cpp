#include "language/translation.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/problems.h"

namespace platform {
namespace {

Language current = Language::Japanese;

bool before(const TranslationPair* a, const TranslationPair* b) { return std::strcmp(a->japanese, b->japanese) < 0; }

// The table sorted once by its Japanese, so that a frame's look-ups are a
// few comparisons each and allocate nothing.
const std::vector<const TranslationPair*>& sortedTable() {
    static const std::vector<const TranslationPair*> sorted = [] {
        std::vector<const TranslationPair*> pairs;
        for (std::size_t i = 0; i < kEnglishTableSize; ++i) pairs.push_back(&kEnglishTable[i]);
        std::stable_sort(pairs.begin(), pairs.end(), before);
        return pairs;
    }();
    return sorted;
}

}  // namespace

void setLanguage(Language language) { current = language; }

Language language() { return current; }

const char* englishFor(const char* japanese) {
    if (japanese == nullptr) return nullptr;
    const auto& table = sortedTable();
    const TranslationPair key{japanese, nullptr};
    const auto found = std::lower_bound(table.begin(), table.end(), &key, before);
    if (found == table.end() || std::strcmp((*found)->japanese, japanese) != 0) return nullptr;
    return (*found)->english;
}

const char* shownText(const char* text) {
    if (current == Language::Japanese || text == nullptr) return text;
    if (const char* english = englishFor(text)) return english;
    static std::set<std::string> reported;
    if (reported.insert(text).second) {
        std::string oneLine;  // a line break written \n, as in the table
        for (const char* c = text; *c != '\0'; ++c) oneLine += *c == '\n' ? std::string("\\n") : std::string(1, *c);
        reportProblem("no English for \"" + oneLine + "\" in the translation table; drawn in Japanese");
    }
    return text;
}

}  // namespace platform
