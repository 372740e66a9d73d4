#pragma once

#include <string>
#include <string_view>

namespace quarix {

// Windows only. Quarix keeps text and paths as single bytes in the ANSI code page there,
// the text the system's A functions take and give; the W functions need UTF-16. Both
// directions convert as those A functions do: a character the code page lacks becomes
// its replacement character.
std::wstring WideFromAnsi(std::string_view text);
std::string AnsiFromWide(std::wstring_view text);

} // namespace quarix
