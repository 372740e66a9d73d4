/*
 * Takes local text to be UTF-8 already and copies it unchanged.
 */
#include "platform/LocalText.h"

namespace quarix {

bool LocalTextIsUtf8() {
    return true;
}

std::string Utf8FromLocal(std::string_view text) {
    return std::string(text);
}

} // namespace quarix
