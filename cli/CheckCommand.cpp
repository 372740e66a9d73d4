#include "cli/Commands.h"
#include "cli/ExitCodes.h"
#include "cli/ProblemText.h"
#include "cli/ScriptFile.h"

namespace quarix::cli {

int RunCheck(const Invocation& invocation, CommandContext& context) {
    const ScriptFile file = ReadScriptFile(invocation.arguments[0], context.startup);
    if (!file.createdByQuarix) {
        context.err << "Note: " << file.path
                    << " was not created by Quarix; this checks what its import finds.\n";
    }
    const std::vector<Problem> problems = CheckScriptFile(file, context.startup);
    WriteProblems(problems, context.out);
    context.out << file.path << ": " << ProblemCountText(problems) << '\n';
    return HasErrors(problems) ? kExitFailure : kExitOk;
}

} // namespace quarix::cli
