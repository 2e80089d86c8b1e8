/*
 * Turns Japanese source texts into the chosen language, using the text itself as the key into
 * sorted message tables. One index, set by setLanguage, steers shownText and both forms of words,
 * which try the chosen language, then English, then give back the Japanese. Only shownText reports
 * a missing translation, and only once a reporter is installed.
 */
#include "language/translation.h"

#include <cstring>
#include <set>
#include <string>

namespace lang {
namespace {

int chosen = kJapanese;

// Must order exactly as the tables are sorted, context first and then id, or the binary search
// misses entries.
int compare(const Message& message, const char* context, const char* id) {
    const int byContext = std::strcmp(message.context, context);
    return byContext != 0 ? byContext : std::strcmp(message.id, id);
}

// A binary search of the language's sorted messages: a frame's look-ups
// are a few comparisons each and allocate nothing.
const Message* lookUp(int language, const char* context, const char* id) {
    // With no messages, as for Japanese, high starts at 0 and the search finds nothing.
    if (language < 0 || static_cast<std::size_t>(language) >= kLanguageCount || id == nullptr) return nullptr;
    const Language& table = kLanguages[language];
    std::size_t low = 0;
    std::size_t high = table.messageCount;
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        const int order = compare(table.messages[middle], context, id);
        if (order == 0) return &table.messages[middle];
        if (order < 0) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return nullptr;
}

int pluralForm(const Language& language, long n) {
    if (n < 0) n = -n;
    // Folds large numbers into the 200-entry table: 345 reads entry 145, and 200 reads entry 100.
    const long index = n < 200 ? n : 100 + n % 100;
    return language.pluralForms[index];
}

void (*missingReport)(const std::string& line) = nullptr;

// Names a text once, the first time it is missing from the language shown.
void reportMissing(const char* text, const char* shownInstead) {
    static std::set<std::string> reported;
    // The reporter is tested first, so texts missed before one is set are not used up. The set
    // holds the text alone, so a later language lacking it too stays silent.
    if (missingReport == nullptr || !reported.insert(text).second) return;
    missingReport(std::string("no ") + current().name + " (" + current().code + ") for \"" + oneLine(text) +
                  "\" in the translations; drawn in " + shownInstead);
}

}  // namespace

void reportMissingBy(void (*report)(const std::string& line)) { missingReport = report; }

void setLanguage(int language) {
    // An index out of range becomes Japanese, which keeps current() inside the table.
    chosen = language >= 0 && static_cast<std::size_t>(language) < kLanguageCount ? language : kJapanese;
}

int language() { return chosen; }

const Language& current() { return kLanguages[chosen]; }

const char* find(int language, const char* context, const char* id) {
    const Message* message = lookUp(language, context, id);
    return message != nullptr ? message->forms[0] : nullptr;
}

const char* shownText(const char* text) {
    if (chosen == kJapanese || text == nullptr) return text;
    if (const char* translated = find(chosen, "", text)) return translated;
    const char* english = find(kEnglish, "", text);
    reportMissing(text, english != nullptr ? "English" : "Japanese");
    return english != nullptr ? english : text;
}

const char* words(const char* context, const char* id) {
    if (chosen == kJapanese) return id;
    if (const char* translated = find(chosen, context, id)) return translated;
    if (const char* english = find(kEnglish, context, id)) return english;
    return id;
}

const char* words(const char* context, const char* id, const char* idPlural, long n) {
    for (const int language : {chosen, kEnglish}) {
        // Stops before English is tried, so Japanese players get the source text.
        if (language == kJapanese) break;
        if (const Message* message = lookUp(language, context, id)) {
            if (message->idPlural == nullptr) return message->forms[0];
            return message->forms[pluralForm(kLanguages[language], n)];
        }
    }
    // Reached for Japanese or when both tables lack the phrase; 0 takes the plural.
    return n == 1 ? id : idPlural;
}

std::string oneLine(const char* text) {
    std::string line;
    for (const char* c = text; *c != '\0'; ++c) line += *c == '\n' ? std::string("\\n") : std::string(1, *c);
    return line;
}

}  // namespace lang
