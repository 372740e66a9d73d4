#pragma once

#include <cstddef>
#include <string_view>

namespace quarix {

// One character of UTF-8 text: its code point and the number of bytes it takes; a
// length of 0 when the bytes there are not valid UTF-8 (a stray or cut sequence, an
// overlong form, a surrogate, or a code point beyond U+10FFFF).
struct Utf8Char {
    char32_t code = 0;
    size_t length = 0;
};

// The character at the start of `bytes`, which must not be empty.
Utf8Char DecodeUtf8(std::string_view bytes);

bool IsValidUtf8(std::string_view text);

// The length of the text in UTF-16 units, as the installer counts its strings; a byte
// that is not valid UTF-8 counts as one.
size_t Utf16Length(std::string_view text);

} // namespace quarix
