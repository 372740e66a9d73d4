#pragma once

#include <string>
#include <string_view>

namespace quarix {

// The text with every CR, LF and NUL replaced by a blank. Setup values go into the
// script as they stand, so a line break in one (typed, pasted, or read from someone
// else's file) would add lines of its own, such as a "!system" line, to the script.
std::string SingleLineText(std::string_view text);

} // namespace quarix
