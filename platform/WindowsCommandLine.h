#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quarix {

// A Windows program receives one command line, not a list of arguments; it splits the
// line itself, by the rules of CommandLineToArgvW (which the C runtime follows too).
// These functions build a line that splits back into exactly the arguments given. They
// are plain text functions, compiled everywhere, so every platform's tests check them.

// One argument as it must stand in a command line: unchanged when it holds no blank,
// tab, line break or double quote and is not empty; otherwise wrapped in double quotes,
// with each quote escaped by a backslash and the backslashes that end up before a quote
// doubled.
std::string QuoteWindowsArgument(std::string_view argument);

// The command line of a program and its arguments: each one quoted as above, joined by
// single blanks. Windows splits the program's path only at quotes and blanks, which is
// the same as above for any path Windows allows (a file name cannot hold a double quote).
std::string JoinWindowsCommandLine(std::string_view program,
                                   const std::vector<std::string>& arguments);

} // namespace quarix
