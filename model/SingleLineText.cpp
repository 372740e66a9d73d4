/*
 * Flattens text to one line byte for byte, so CR LF becomes two blanks.
 */
#include "model/SingleLineText.h"

#include <algorithm>

namespace quarix {

std::string SingleLineText(std::string_view text) {
    std::string line(text);
    std::replace_if(
        line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; }, ' ');
    return line;
}

} // namespace quarix
