#pragma once

#include "cli/CommandLine.h"
#include "model/StartupData.h"

#include <ostream>

namespace quarix::cli {

// What every command works with: the start-up data an installed Quarix reads, and
// where its output and its messages go.
struct CommandContext {
    const StartupData& startup;
    std::ostream& out;
    std::ostream& err;
};

// One function per command; each returns the exit code, or throws UsageError or
// CommandFailure. A command that changes FILE writes it only after everything it was
// asked has been checked, so a refused command leaves the file as it was.
int RunNew(const Invocation& invocation, CommandContext& context);
int RunShow(const Invocation& invocation, CommandContext& context);
int RunSet(const Invocation& invocation, CommandContext& context);
int RunAdd(const Invocation& invocation, CommandContext& context);
int RunRemove(const Invocation& invocation, CommandContext& context);
int RunCheck(const Invocation& invocation, CommandContext& context);
int RunBuild(const Invocation& invocation, CommandContext& context);
int RunRehearse(const Invocation& invocation, CommandContext& context);

} // namespace quarix::cli
