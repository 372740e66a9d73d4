#include "cli/CliErrors.h"
#include "cli/Commands.h"
#include "cli/ScriptFile.h"

#include <filesystem>

namespace quarix::cli {

namespace {

namespace fs = std::filesystem;

// The value of a flag option: "yes" or "no", or nothing when the option is absent.
std::optional<std::string> FlagOption(const Invocation& invocation, std::string_view option) {
    std::optional<std::string> value = invocation.Value(option);
    if (value && *value != "yes" && *value != "no") {
        throw UsageError(std::string(option) + " takes yes or no, not \"" + *value + "\"");
    }
    return value;
}

// The path as the window stores it: absolute, since makensis reads the script from its
// own folder, not from the folder the command was run in.
std::string AbsolutePath(const std::string& path) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    return ec ? path : absolute.lexically_normal().string();
}

} // namespace

int RunAdd(const Invocation& invocation, CommandContext& context) {
    const std::optional<std::string> shortcut = FlagOption(invocation, "--shortcut");
    const std::optional<std::string> uninstall = FlagOption(invocation, "--uninstall");
    ScriptFile file = ReadScriptFile(invocation.arguments[0], context.startup);
    FileEntries& files = file.project.files;
    const size_t before = files.size();

    for (size_t i = 1; i < invocation.arguments.size(); ++i) {
        const std::string& given = invocation.arguments[i];
        std::error_code ec;
        const fs::file_status status = fs::status(given, ec);
        if (given.empty() || !fs::exists(status)) {
            throw CommandFailure(given + ": no such file or folder");
        }
        if (fs::is_directory(status)) {
            throw CommandFailure(given + " is a folder; only files can be added");
        }
        if (!fs::is_regular_file(status)) {
            throw CommandFailure(given + " is not a regular file");
        }
        files.push_back(NewFileEntry(AbsolutePath(given)));
    }

    for (size_t row = before; row < files.size(); ++row) {
        if (shortcut) {
            files[row].shortcut = *shortcut;
        }
        if (uninstall) {
            files[row].uninstall = *uninstall;
        }
    }
    RefuseForeignScript(file, invocation.Has("--force"));
    WriteScriptFile(file.project, context.startup, file.path);
    const size_t added = files.size() - before;
    context.out << "Added " << added << (added == 1 ? " file" : " files") << "; the project lists "
                << files.size() << ".\n";
    return kExitOk;
}

} // namespace quarix::cli
