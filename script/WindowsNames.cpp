#include "script/WindowsNames.h"

namespace quarix {

namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// The lower-case partner of an upper-case letter, or the letter itself.
char32_t LowerCase(char32_t c) {
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3AB && c != 0x3A2) ||
        (c >= 0x410 && c <= 0x42F)) {
        return c + 0x20;
    }
    if (c >= 0x400 && c <= 0x40F) {
        return c + 0x50;
    }
    // Latin Extended-A pairs an upper-case letter with the next code point, starting on
    // even code points below U+0138 and on odd ones from U+0139 to U+0178.
    if ((c >= 0x100 && c <= 0x137 && c % 2 == 0) || (c >= 0x14A && c <= 0x177 && c % 2 == 0) ||
        (c >= 0x139 && c <= 0x148 && c % 2 == 1) || (c >= 0x179 && c <= 0x17E && c % 2 == 1)) {
        return c + 1;
    }
    if (c == 0x178) {
        return 0xFF;
    }
    return c;
}

void AppendUtf8(char32_t c, std::string& out) {
    // Only two-byte code points are ever folded.
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
}

// Appends one component folded, without its trailing dots and blanks.
void AppendFoldedComponent(std::string_view component, std::string& out) {
    while (!component.empty() && (component.back() == '.' || component.back() == ' ')) {
        component.remove_suffix(1);
    }
    for (size_t i = 0; i < component.size(); ++i) {
        const auto byte = static_cast<unsigned char>(component[i]);
        if (byte >= 'A' && byte <= 'Z') {
            out += static_cast<char>(byte - 'A' + 'a');
            continue;
        }
        const bool twoByteSequence = (byte & 0xE0) == 0xC0 && i + 1 < component.size() &&
                                     (static_cast<unsigned char>(component[i + 1]) & 0xC0) == 0x80;
        if (twoByteSequence) {
            const char32_t c = (char32_t(byte & 0x1F) << 6) |
                               char32_t(static_cast<unsigned char>(component[i + 1]) & 0x3F);
            const char32_t lower = LowerCase(c);
            if (lower != c && lower < 0x800) {
                AppendUtf8(lower, out);
                ++i;
                continue;
            }
        }
        out += component[i];
    }
}

} // namespace

std::string WindowsPathKey(std::string_view path) {
    std::string key;
    key.reserve(path.size());
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = start;
        while (end < path.size() && !IsSeparator(path[end])) {
            ++end;
        }
        if (end > start) {
            if (!key.empty()) {
                key += '\\';
            }
            AppendFoldedComponent(path.substr(start, end - start), key);
        }
        start = end + 1;
    }
    return key;
}

} // namespace quarix
