#pragma once

#include "platform/ProgramCall.h"

#include <functional>
#include <string>
#include <string_view>

namespace quarix {

enum class OutputChannel { Standard, Error };

// How a program run ended.
struct ProcessOutcome {
    enum class End {
        Exited,     // exitCode holds its exit status
        Signalled,  // exitCode holds the signal that ended it
        NotStarted, // it never ran: startError says why
    };
    End end = End::NotStarted;
    int exitCode = 0;
    std::string startError;
    bool programMissing = false; // NotStarted because no program is at that path
    // A signal that asked this process to end while the program ran (SIGTERM, SIGINT,
    // SIGHUP) and was passed on to the program; 0 when none came.
    int interruptedBy = 0;

    bool Succeeded() const { return end == End::Exited && exitCode == 0; }
};

// Receives the program's output piece by piece, as it comes, from either channel.
using OutputHandler = std::function<void(OutputChannel, std::string_view)>;

// Runs call.program (a path; no search list is consulted) with its arguments, each
// passed as one argument and never through a shell, in `workingDir` (the caller's own
// when empty), with call.environment on top of this process's environment. Its
// standard input is empty. Waits until it ends, passing its output to `onOutput` on
// the way. Never throws for a program that fails; the outcome says what happened.
// Where processes have signals (not on Windows), the program runs in a process group of
// its own, and a SIGTERM, SIGINT or SIGHUP that this process receives meanwhile is
// passed on to that whole group (what the program started ends with it; a group that
// outlives the signal by a few seconds is killed): ending the caller ends the program.
ProcessOutcome RunProgram(const ProgramCall& call, const std::string& workingDir,
                          const OutputHandler& onOutput);

} // namespace quarix
