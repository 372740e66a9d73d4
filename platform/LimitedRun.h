#pragma once

#include "platform/ProcessRunner.h"
#include "platform/ProgramCall.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace quarix {

// How long a program may run, whether its caller wants it stopped, and which variables
// of this process's environment it must not see.
struct RunLimits {
    std::chrono::milliseconds timeLimit{0}; // 0: no limit
    std::function<bool()> cancelled;        // asked often while it runs; may be empty
    std::vector<std::string> withoutVariables;
};

struct LimitedRun {
    ProcessOutcome outcome;
    bool timedOut = false;  // it ran past the limit and was ended
    bool cancelled = false; // the caller asked, and it was ended
    std::string output;     // standard output and error together, in the order written
};

// Runs call.program (a path or a name found on PATH) with its arguments, never through a
// shell, with an empty standard input. Its output goes to a private file rather than a
// pipe: a program that leaves a helper running (wine's server) keeps a pipe open long
// after it ended itself. Where processes have groups, the program gets one of its own,
// and the whole group is killed when the limit is passed or the caller cancels.
LimitedRun RunWithLimits(const ProgramCall& call, const RunLimits& limits);

} // namespace quarix
