/*
 * Works on single bytes without the locale: equality folds both sides through FoldAsciiLetter, so
 * "Ab" equals "aB", while bytes above 127 must match exactly.
 */
#include "platform/AsciiText.h"

namespace quarix {

namespace {

bool IsControlOrBlank(char c) {
    // Where char is signed, byte 0xE9 is negative; without the cast it would count as 32 or less
    // and be trimmed.
    return static_cast<unsigned char>(c) <= 32;
}

} // namespace

unsigned char FoldAsciiLetter(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 'a' && byte <= 'z' ? static_cast<unsigned char>(byte - 0x20) : byte;
}

std::string_view TrimControlsAndBlanks(std::string_view t) {
    size_t first = 0;
    size_t last = t.size();
    while (first < last && IsControlOrBlank(t[first])) {
        ++first;
    }
    while (last > first && IsControlOrBlank(t[last - 1])) {
        --last;
    }
    return t.substr(first, last - first);
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (FoldAsciiLetter(a[i]) != FoldAsciiLetter(b[i])) {
            return false;
        }
    }
    return true;
}

} // namespace quarix
