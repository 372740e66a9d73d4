#pragma once

#include <ostream>
#include <string_view>

namespace quarix::cli {

// Writes the bytes as a JSON string, quotes included. Valid UTF-8 passes as it is;
// a byte that is not part of valid UTF-8 (a path in a Windows code page) is read as
// the Latin-1 character of that code, so the output is always valid JSON.
void WriteJsonString(std::ostream& out, std::string_view bytes);

} // namespace quarix::cli
