/*
 * Turns script lines and line counts into the wording messages use.
 */
#include "script/ShownLines.h"

#include "model/Strings.h"

namespace quarix {

std::string ShownLine(std::string_view line) {
    constexpr size_t kShown = 100;
    const std::string_view trimmed = Strings::TrimView(line);
    std::string quoted = "\"";
    quoted += trimmed.substr(0, kShown);
    // A trimmed line of exactly 100 characters closes with a plain quote; 101 bring the dots.
    quoted += trimmed.size() > kShown ? "...\"" : "\"";
    return quoted;
}

std::string LineCount(size_t count) {
    return std::to_string(count) + (count == 1 ? " line" : " lines");
}

} // namespace quarix
