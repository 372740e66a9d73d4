#pragma once

#include "cli/ExitCodes.h"

#include <stdexcept>
#include <string>

namespace quarix::cli {

// The command line is wrong: told in one line with a pointer to --help, exit code 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The command cannot do its work; the message says why in plain words.
class CommandFailure : public std::runtime_error {
public:
    explicit CommandFailure(const std::string& message, int exitCode = kExitFailure)
        : std::runtime_error(message), exitCode_(exitCode) {}
    int ExitCode() const { return exitCode_; }

private:
    int exitCode_;
};

} // namespace quarix::cli
