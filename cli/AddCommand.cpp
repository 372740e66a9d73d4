#include "cli/CliErrors.h"
#include "cli/Commands.h"
#include "cli/ScriptFile.h"
#include "model/AddFolder.h"
#include "model/DestinationFolder.h"
#include "model/ListedFiles.h"
#include "model/NewFolderFiles.h"
#include "model/PathParts.h"
#include "platform/FileIo.h"
#include "platform/FileProbe.h"

#include <filesystem>

namespace quarix::cli {

namespace {

namespace fs = std::filesystem;

// A message names at most this many paths.
constexpr size_t kMostNamed = 12;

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

// What adding folders passed over on purpose, told on stderr once the project is written;
// the rows are added all the same.
class FolderNotes {
public:
    void Take(AddFolderResult& result) {
        Append(empty_, result.emptyFolders);
        Append(special_, result.specialFiles);
        Append(linksNotFollowed_, result.linksNotFollowed);
        Append(ownFiles_, result.ownFiles);
    }

    void Tell(std::ostream& err) const {
        Tell(err, empty_, "folder holds no files, so nothing of it is added",
             "folders hold no files, so nothing of them is added");
        Tell(err, special_,
             "special file was skipped (a device, pipe or socket, or a file of /proc or /sys)",
             "special files were skipped (devices, pipes, sockets, or files of /proc or /sys)");
        Tell(err, linksNotFollowed_,
             "link to a folder outside the added one was not followed (--follow-links follows "
             "it)",
             "links to folders outside the added ones were not followed (--follow-links follows "
             "them)");
        Tell(err, ownFiles_, "file is the project's own script or installer and is never added",
             "files are the project's own script or installer and are never added");
    }

private:
    static void Append(std::vector<std::string>& to, std::vector<std::string>& more) {
        to.insert(to.end(), std::make_move_iterator(more.begin()),
                  std::make_move_iterator(more.end()));
    }

    static void Tell(std::ostream& err, const std::vector<std::string>& paths, std::string_view one,
                     std::string_view several) {
        if (paths.empty()) {
            return;
        }
        err << "Note: " << paths.size() << ' ' << (paths.size() == 1 ? one : several) << ':';
        for (size_t i = 0; i < paths.size() && i < kMostNamed; ++i) {
            err << "\n  " << paths[i];
        }
        if (paths.size() > kMostNamed) {
            err << "\n  ... and " << paths.size() - kMostNamed << " more";
        }
        err << '\n';
    }

    std::vector<std::string> empty_;
    std::vector<std::string> special_;
    std::vector<std::string> linksNotFollowed_;
    std::vector<std::string> ownFiles_;
};

// A file whose name Windows cannot hold would make an installer that fails or deletes
// the wrong file: refuse the whole command, as for a folder.
void RefuseUnholdableNames(const std::vector<LeftOutFile>& leftOut) {
    std::string message;
    size_t named = 0;
    size_t more = 0;
    for (const LeftOutFile& file : leftOut) {
        if (file.reason == kAlreadyListed) {
            continue;
        }
        if (named == kMostNamed) {
            ++more;
            continue;
        }
        message += "\n  " + file.path + " (" + file.reason + ")";
        ++named;
    }
    if (named == 0) {
        return;
    }
    if (more > 0) {
        message += "\n  ... and " + std::to_string(more) + " more";
    }
    throw CommandFailure("nothing was added: Windows cannot hold the names of these files:" +
                         message);
}

// The files the list holds already for their folder are not added twice.
void TellAlreadyListed(const std::vector<LeftOutFile>& leftOut, std::ostream& out) {
    size_t count = 0;
    for (const LeftOutFile& file : leftOut) {
        if (count < kMostNamed) {
            out << file.path << ": already listed, not added again\n";
        }
        ++count;
    }
    if (count > kMostNamed) {
        out << "... and " << count - kMostNamed << " more already listed\n";
    }
}

// --update: the new files of every folder added whole, each to its rows' folder, known
// from then on. A folder the rows come from without a record starts one: what it holds
// now counts as left out, since nothing tells new files from those.
void AddNewFilesOfListedFolders(const ScriptFile& file, FileEntries& added, AddedFolders& record,
                                std::vector<UnrecordedFolder>& unrecorded) {
    const std::string scriptFolder = DirectoryPart(AbsolutePath(file.path));
    // The files the check names, so that no warning is left after the update.
    const std::vector<FolderWithNewFiles> folders =
        FindNewFilesOfProject(file.project, scriptFolder);
    AddNewFolderFiles(added, folders);
    record = RecordOfNewFiles(folders);
    AddedFolders started = RecordUnrecordedFolders(file.project.files, file.project.addedFolders,
                                                   scriptFolder, unrecorded);
    record.merge(started);
}

// Only the folders with unlisted files are named: for the others nothing changes.
void TellUnrecordedFolders(std::vector<UnrecordedFolder> folders, std::ostream& err) {
    std::erase_if(folders, [](const UnrecordedFolder& folder) { return folder.unlisted == 0; });
    if (folders.empty()) {
        return;
    }
    const bool one = folders.size() == 1;
    err << "Note: " << folders.size() << (one ? " folder" : " folders")
        << " the rows come from had no record of " << (one ? "its" : "their")
        << " files when added (a project saved by an earlier Quarix, or files added one by "
           "one); nothing was added from "
        << (one ? "it" : "them") << ", and the files " << (one ? "it holds" : "they hold")
        << " now are recorded, so only files added later count as new:";
    for (size_t i = 0; i < folders.size() && i < kMostNamed; ++i) {
        err << "\n  " << folders[i].folder << " (" << folders[i].unlisted
            << (folders[i].unlisted == 1 ? " file" : " files") << " not listed)";
    }
    if (folders.size() > kMostNamed) {
        err << "\n  ... and " << folders.size() - kMostNamed << " more";
    }
    err << '\n';
}

// Rows whose files are gone are not removed: the user decides, and until then the check
// names each as an error. Told on stderr after what was added.
void TellGoneFiles(const ScriptFile& file, std::ostream& err) {
    const std::string scriptFolder = DirectoryPart(AbsolutePath(file.path));
    size_t count = 0;
    const FileEntries& files = file.project.files;
    for (size_t row = 0; row < files.size(); ++row) {
        if (ProbeFile(CompilerFilePath(files[row].path, scriptFolder)) != FileState::Missing) {
            continue;
        }
        if (count < kMostNamed) {
            err << "row " << row + 1 << ": " << files[row].path
                << ": the file is gone; remove the row, or the build fails on it\n";
        }
        ++count;
    }
    if (count > kMostNamed) {
        err << "... and " << count - kMostNamed << " more rows whose files are gone\n";
    }
}

} // namespace

int RunAdd(const Invocation& invocation, CommandContext& context) {
    const bool update = invocation.Has("--update");
    if (update && invocation.arguments.size() > 1) {
        throw UsageError("--update adds the new files of the listed folders and takes no PATH");
    }
    if (!update && invocation.arguments.size() < 2) {
        throw UsageError("missing PATH");
    }
    const std::optional<std::string> shortcut = FlagOption(invocation, "--shortcut");
    const std::optional<std::string> uninstall = FlagOption(invocation, "--uninstall");
    const std::string destination = DestinationOption(invocation);
    ScriptFile file = ReadScriptFile(invocation.arguments[0], context.startup);
    FileEntries& files = file.project.files;
    AddFolderOptions folderOptions{.destination = destination,
                                   .followLinks = invocation.Has("--follow-links"),
                                   .leftOut = ProjectOwnFiles(file.project, file.path)};
    FolderNotes notes;
    FileEntries added;
    AddedFolders record; // what the folders added now hold
    std::vector<UnrecordedFolder> unrecorded;
    if (update) {
        AddNewFilesOfListedFolders(file, added, record, unrecorded);
    }
    AddedFolders walked;
    folderOptions.record = &walked;

    for (size_t i = 1; i < invocation.arguments.size(); ++i) {
        const std::string& given = invocation.arguments[i];
        std::error_code ec;
        const fs::file_status status = fs::status(NativePath(given), ec);
        if (given.empty() || !fs::exists(status)) {
            throw CommandFailure(given + ": no such file or folder");
        }
        if (fs::is_directory(status)) {
            // Its contents, as the window adds a folder: subfolders become destinations.
            AddFolderResult result = AddFolderToList(added, AbsolutePath(given), folderOptions);
            RefuseIncompleteFolder(given, result);
            notes.Take(result);
            continue;
        }
        if (!fs::is_regular_file(status)) {
            throw CommandFailure(given + " is not a regular file");
        }
        // Absolute, as the window stores paths: makensis reads the script from its own
        // folder, not from the folder the command was run in.
        FileEntry entry = NewFileEntry(AbsolutePath(given));
        entry.folder = destination;
        added.push_back(std::move(entry));
    }

    const std::vector<LeftOutFile> leftOut = KeepAddableEntries(files, added);
    RefuseUnholdableNames(leftOut);
    for (FileEntry& entry : added) {
        if (shortcut) {
            entry.shortcut = *shortcut;
        }
        if (uninstall) {
            entry.uninstall = *uninstall;
        }
    }
    files.insert(files.end(), std::make_move_iterator(added.begin()),
                 std::make_move_iterator(added.end()));
    MakeChange(file.project.addedFolders, JoinChange(file.project.addedFolders, record));
    MakeChange(file.project.addedFolders, JoinChange(file.project.addedFolders, walked));
    RefuseForeignScript(file, invocation.Has("--force"), context.err);
    WriteScriptFile(file.project, context.startup, file.path);
    notes.Tell(context.err);
    if (update) {
        TellUnrecordedFolders(unrecorded, context.err);
        TellGoneFiles(file, context.err);
    }
    TellAlreadyListed(leftOut, context.out);
    context.out << "Added " << added.size() << (added.size() == 1 ? " file" : " files")
                << "; the project lists " << files.size() << ".\n";
    return kExitOk;
}

} // namespace quarix::cli
