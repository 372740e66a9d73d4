#pragma once
// A program run through RunProgram with both output channels collected.
#include "platform/ProcessRunner.h"

#include <string>

namespace quarix::testing {

struct CapturedRun {
    std::string out;
    std::string err;
    ProcessOutcome outcome;
};

inline CapturedRun RunCaptured(const ProgramCall& call, const std::string& workingDir = {}) {
    CapturedRun captured;
    captured.outcome =
        RunProgram(call, workingDir, [&](OutputChannel channel, std::string_view text) {
            (channel == OutputChannel::Standard ? captured.out : captured.err) += text;
        });
    return captured;
}

} // namespace quarix::testing
