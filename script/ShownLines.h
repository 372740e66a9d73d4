#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quarix {

// Script lines as a message about them shows them: the line without its indent, in
// quotes, cut short with "..." after its first 100 characters.
std::string ShownLine(std::string_view line);

// "1 line", "2 lines".
std::string LineCount(size_t count);

} // namespace quarix
