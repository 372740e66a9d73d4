#include "cli/CliErrors.h"
#include "cli/Commands.h"
#include "cli/ScriptFile.h"
#include "model/AddFolder.h"
#include "model/DestinationFolder.h"
#include "platform/FileIo.h"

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

// The destination given with --folder, as the Folder cell takes it; the install folder
// when the option is absent.
std::string DestinationOption(const Invocation& invocation) {
    const std::optional<std::string> typed = invocation.Value("--folder");
    if (!typed) {
        return {};
    }
    FolderCheck check = NormalizeDestinationFolder(*typed);
    if (!check.refusal.empty()) {
        throw UsageError("--folder: " + check.refusal);
    }
    return std::move(check.folder);
}

// A walk that missed part of a folder would build an incomplete installer without a
// word: refuse, and name what was missed.
void RefuseIncompleteFolder(const std::string& given, const AddFolderResult& result) {
    constexpr size_t kMostNamed = 12;
    std::vector<std::string> missed = result.unreadableFolders;
    for (const RefusedFolder& refused : result.refusedFolders) {
        missed.push_back(refused.path + " (" + refused.refusal + ")");
    }
    if (missed.empty()) {
        return;
    }
    std::string message = "not all of " + given +
                          " can be added, so nothing was: these folders or links cannot be "
                          "read, or Windows cannot hold their names:";
    for (size_t i = 0; i < missed.size() && i < kMostNamed; ++i) {
        message += "\n  " + missed[i];
    }
    if (missed.size() > kMostNamed) {
        message += "\n  ... and " + std::to_string(missed.size() - kMostNamed) + " more";
    }
    throw CommandFailure(message);
}

} // namespace

int RunAdd(const Invocation& invocation, CommandContext& context) {
    const std::optional<std::string> shortcut = FlagOption(invocation, "--shortcut");
    const std::optional<std::string> uninstall = FlagOption(invocation, "--uninstall");
    const std::string destination = DestinationOption(invocation);
    ScriptFile file = ReadScriptFile(invocation.arguments[0], context.startup);
    FileEntries& files = file.project.files;
    const size_t before = files.size();

    for (size_t i = 1; i < invocation.arguments.size(); ++i) {
        const std::string& given = invocation.arguments[i];
        std::error_code ec;
        const fs::file_status status = fs::status(NativePath(given), ec);
        if (given.empty() || !fs::exists(status)) {
            throw CommandFailure(given + ": no such file or folder");
        }
        if (fs::is_directory(status)) {
            // Its contents, as the window adds a folder: subfolders become destinations.
            RefuseIncompleteFolder(given, AddFolderToList(files, AbsolutePath(given), destination));
            continue;
        }
        if (!fs::is_regular_file(status)) {
            throw CommandFailure(given + " is not a regular file");
        }
        // Absolute, as the window stores paths: makensis reads the script from its own
        // folder, not from the folder the command was run in.
        FileEntry entry = NewFileEntry(AbsolutePath(given));
        entry.folder = destination;
        files.push_back(std::move(entry));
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
