#pragma once

#include <string>
#include <string_view>

namespace quarix {

// Quarix keeps text and paths as the system gives them: UTF-8 on POSIX systems, where
// makensis also reads a script as UTF-8; the ANSI code page on Windows, where makensis
// reads a script without a byte-order mark in that code page too.
bool LocalTextIsUtf8();

// The text as UTF-8: as it is on POSIX systems (bytes that are not UTF-8 stay), converted
// from the ANSI code page on Windows.
std::string Utf8FromLocal(std::string_view text);

} // namespace quarix
