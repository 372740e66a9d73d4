#pragma once

#include <string>
#include <string_view>

namespace quarix {

// True when wine's output says that a program could not start because this system
// starts no 32-bit programs.
bool SaysCannotStart32Bit(std::string_view wineOutput);

// What to tell the user then: the cause and the ways out, as a clause that the caller
// ends ("..., then rehearse again").
std::string Cannot32BitText(const std::string& programName);

} // namespace quarix
