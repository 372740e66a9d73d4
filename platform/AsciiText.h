#pragma once
// Two text rules that the profile files and the project's own labels share: bytes of
// code 32 or less around a name do not count, and names compare without regard to ASCII
// letter case (other bytes compare as they are, whatever the locale).
#include <string_view>

namespace quarix {

// t without the bytes of code 32 or less at either end.
std::string_view TrimControlsAndBlanks(std::string_view t);

// The byte with a small ASCII letter made capital, unsigned, so that sorting by it puts
// bytes above 127 after the letters.
unsigned char FoldAsciiLetter(char c);

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b);

} // namespace quarix
