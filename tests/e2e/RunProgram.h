#pragma once

#include "platform/WineRunner.h"

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace quarix::testing {

struct RunResult {
    int exitCode = -1; // -1 when the program could not start, was killed or timed out
    int signal = 0;    // the signal that ended it, when one did (a crash, a kill)
    bool timedOut = false;
    std::string output; // stdout and stderr together
};

// Starts call.program with its arguments (no shell), with the caller's environment
// plus call.environment and `extraEnvironment`, without DISPLAY and WAYLAND_DISPLAY,
// waits for it at most `timeout`, and kills its whole process group when it overruns.
RunResult RunProgram(const ProgramCall& call,
                     const std::vector<std::pair<std::string, std::string>>& extraEnvironment,
                     std::chrono::seconds timeout);

} // namespace quarix::testing
