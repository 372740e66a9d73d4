/*
 * Reads a project script, puts the import note on the error stream and the problems with their
 * count on standard output, so piped findings stay free of the note; warnings alone still end with
 * kExitOk.
 */
#include "cli/Commands.h"
#include "cli/ExitCodes.h"
#include "cli/ProblemText.h"
#include "cli/ScriptFile.h"

namespace quarix::cli {

int RunCheck(const Invocation& invocation, CommandContext& context) {
    const ScriptFile file = ReadScriptFile(invocation.arguments[0], context.startup);
    context.err << ScriptFileNote(file, "this checks what its import finds");
    const std::vector<Problem> problems = CheckScriptFile(file, context.startup);
    WriteProblems(problems, context.out);
    context.out << file.path << ": " << ProblemCountText(problems) << '\n';
    return HasErrors(problems) ? kExitFailure : kExitOk;
}

} // namespace quarix::cli
