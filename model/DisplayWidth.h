#pragma once

#include <cstddef>
#include <string_view>

namespace quarix {

// The columns a character takes in a terminal: 0 for a combining mark or a zero-width
// character, 2 for an East Asian wide or fullwidth one (CJK, Hangul, kana, most
// emoji), 1 for every other.
size_t CharacterWidth(char32_t code);

// The columns UTF-8 text takes in a terminal, character by character; a byte that is
// not part of valid UTF-8 counts as one column.
size_t DisplayWidth(std::string_view text);

} // namespace quarix
