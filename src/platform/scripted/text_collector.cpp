/*
 * Skips null, and appends a text only when the set lacked it.
 */
#include "platform/scripted/text_collector.h"

namespace platform {

void TextCollector::keep(const char* text) {
    if (text != nullptr && seen_.insert(text).second) texts_.emplace_back(text);
}

}  // namespace platform
