#pragma once

#include <string>
#include <utility>
#include <vector>

namespace quarix {

// A program to start with its arguments, each one passed as one argument (never through
// a shell), and the environment variables to set for it on top of the caller's.
struct ProgramCall {
    std::string program;
    std::vector<std::string> arguments;
    std::vector<std::pair<std::string, std::string>> environment;
};

} // namespace quarix
