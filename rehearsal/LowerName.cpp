/*
 * Lowers a copy of a name byte by byte.
 */
#include "rehearsal/LowerName.h"

#include <cctype>

namespace quarix {

std::string LowerName(std::string_view name) {
    std::string text(name);
    for (char& c : text) {
        // tolower is undefined for negative values, so the byte is made unsigned first.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

} // namespace quarix
