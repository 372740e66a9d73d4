/*
 * Doubles the dollar signs of a text, undoes that, and tests whether it was done. Both converters
 * return a view into the input or the caller's buffer, so these must outlive the result, and the
 * input must not lie in the buffer, which is cleared first.
 */
#include "script/DollarEscape.h"

namespace quarix {

std::string_view EscapeDollars(std::string_view text, std::string& buffer) {
    if (text.find('$') == std::string_view::npos) {
        return text;
    }
    buffer.clear();
    buffer.reserve(text.size() + 8);
    for (const char c : text) {
        if (c == '$') {
            buffer += '$';
        }
        buffer += c;
    }
    return buffer;
}

std::string_view UnescapeDollars(std::string_view text, std::string& buffer) {
    if (text.find('$') == std::string_view::npos) {
        return text;
    }
    buffer.clear();
    for (size_t at = 0; at < text.size(); ++at) {
        buffer += text[at];
        // Takes signs in pairs from the left: "$$$" gives "$$".
        if (text[at] == '$' && at + 1 < text.size() && text[at + 1] == '$') {
            ++at;
        }
    }
    return buffer;
}

bool HasOnlyDoubledDollars(std::string_view text) {
    for (size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '$') {
            if (at + 1 >= text.size() || text[at + 1] != '$') {
                return false;
            }
            ++at;
        }
    }
    return true;
}

} // namespace quarix
