/*
 * Creates a new script file. RunNew refuses an existing path unless --force is given, passes an
 * empty project and the start-up data through ClearAll, then writes the result while it holds the
 * file lock.
 */
#include "cli/CliErrors.h"
#include "cli/Commands.h"
#include "cli/ScriptFile.h"
#include "model/ClearAll.h"
#include "platform/FileIo.h"
#include "platform/FileLock.h"

#include <filesystem>

namespace quarix::cli {

int RunNew(const Invocation& invocation, CommandContext& context) {
    const std::string& path = invocation.arguments[0];
    std::error_code ec;
    // symlink_status looks at the link itself, so a symbolic link whose target is gone still
    // counts as existing and needs --force.
    if (std::filesystem::exists(std::filesystem::symlink_status(NativePath(path), ec)) &&
        !invocation.Has("--force")) {
        throw CommandFailure(path + " already exists. Add --force to replace it");
    }
    Project project;
    ClearAll(project, context.startup);
    // A file replaced with --force is not written under another writer's feet.
    const FileLock lock = LockFileForWriting(path);
    WriteScriptFile(project, context.startup, path);
    return kExitOk;
}

} // namespace quarix::cli
