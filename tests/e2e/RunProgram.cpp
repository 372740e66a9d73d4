/*
 * Adapts RunWithLimits for tests: it merges the extra environment into the call, runs it under the
 * time limit and reduces the outcome to a RunResult.
 */
#include "tests/e2e/RunProgram.h"

#include "platform/LimitedRun.h"

namespace quarix::testing {

RunResult RunProgram(const ProgramCall& call,
                     const std::vector<std::pair<std::string, std::string>>& extraEnvironment,
                     std::chrono::seconds timeout) {
    ProgramCall withExtra = call;
    withExtra.environment.insert(withExtra.environment.end(), extraEnvironment.begin(),
                                 extraEnvironment.end());
    // Runs must not depend on, nor pop up on, a display.
    const LimitedRun run = RunWithLimits(withExtra, {timeout, {}, {"DISPLAY", "WAYLAND_DISPLAY"}});
    RunResult result;
    result.timedOut = run.timedOut;
    // The exit code stays -1 here, and the output carries the reason so that a failed check can
    // print it.
    if (run.outcome.end == ProcessOutcome::End::NotStarted) {
        result.output = "cannot start " + call.program + ": " + run.outcome.startError;
        return result;
    }
    // A run that overran keeps -1 even if it then exited by itself with 0.
    if (run.outcome.end == ProcessOutcome::End::Exited && !run.timedOut) {
        result.exitCode = run.outcome.exitCode;
    }
    if (run.outcome.end == ProcessOutcome::End::Signalled) {
        // For a signalled process the outcome's exitCode field holds the signal number.
        result.signal = run.outcome.exitCode;
    }
    result.output = run.output;
    return result;
}

} // namespace quarix::testing
