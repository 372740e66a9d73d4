#pragma once

#include <cstdint>
#include <string>

namespace quarix {

// The English name Windows gives a language identifier, such as "English (United
// States)" for 0x0409, from a table of the common ones; "Language Neutral" for an
// identifier the table does not hold.
std::string LanguageNameOf(std::uint16_t languageId);

} // namespace quarix
