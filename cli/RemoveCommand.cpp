/*
 * Drops the file rows that match the given patterns from a project and writes its script back. The
 * script is read and locked first, the rows are erased in memory, and the file on disk changes
 * only after every pattern has matched a row and the refusal check has passed.
 */
#include "cli/CliErrors.h"
#include "cli/Commands.h"
#include "cli/Glob.h"
#include "cli/ScriptFile.h"

#include <vector>

namespace quarix::cli {

int RunRemove(const Invocation& invocation, CommandContext& context) {
    ScriptFile file = ReadScriptFile(invocation.arguments[0], context.startup);
    // The first argument is the script itself, so begin() + 1 needs at least that one to be
    // present.
    const std::vector<std::string> patterns(invocation.arguments.begin() + 1,
                                            invocation.arguments.end());
    FileEntries& files = file.project.files;
    std::vector<bool> patternUsed(patterns.size(), false);
    // One pass keeps the other rows in their order.
    const size_t removed = std::erase_if(files, [&](const FileEntry& entry) {
        bool matched = false;
        for (size_t i = 0; i < patterns.size(); ++i) {
            // There is no break after a match: two patterns that match the same row must both be
            // marked, or the second would be reported as matching nothing.
            if (PathMatches(patterns[i], entry.path)) {
                patternUsed[i] = true;
                matched = true;
            }
        }
        return matched;
    });
    // A pattern that matches nothing is most likely a typing mistake: say so rather
    // than report success.
    for (size_t i = 0; i < patterns.size(); ++i) {
        if (!patternUsed[i]) {
            throw CommandFailure("no file row matches \"" + patterns[i] +
                                 "\"; nothing was removed");
        }
    }
    RefuseForeignScript(file, invocation.Has("--force"), context.err);
    WriteScriptFile(file.project, context.startup, file.path);
    context.out << "Removed " << removed << (removed == 1 ? " file" : " files")
                << "; the project lists " << files.size() << ".\n";
    return kExitOk;
}

} // namespace quarix::cli
