/*
 * Converts ANSI text to UTF-8 by way of UTF-16, and tells whether the ANSI code page is itself
 * UTF-8.
 */
#include "platform/AnsiText.h"
#include "platform/LocalText.h"

#include <windows.h>

namespace quarix {

bool LocalTextIsUtf8() {
    return GetACP() == CP_UTF8;
}

std::string Utf8FromLocal(std::string_view text) {
    const std::wstring wide = WideFromAnsi(text);
    // WideCharToMultiByte rejects a length of 0, so empty text returns early.
    if (wide.empty()) {
        return {};
    }
    const int size = static_cast<int>(wide.size());
    // The first call only measures; the second fills.
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

} // namespace quarix
