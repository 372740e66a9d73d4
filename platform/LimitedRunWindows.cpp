#include "platform/LimitedRun.h"

namespace quarix {

// Only rehearsals under wine use limits, and Windows has no wine to run: here the
// program runs to its end with its output gathered, and the limits are not applied.
LimitedRun RunWithLimits(const ProgramCall& call, const RunLimits& /*limits*/) {
    LimitedRun run;
    run.outcome = RunProgram(
        call, {}, [&run](OutputChannel, std::string_view text) { run.output.append(text); });
    return run;
}

} // namespace quarix
