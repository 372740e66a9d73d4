#pragma once

#include <string>

namespace quarix {

// The full path of the running program's executable file, as the system reports it
// (not as it was typed); empty text when the system cannot tell.
std::string RunningExecutablePath();

} // namespace quarix
