/*
 * Walks a folder on disk and appends the files found to a project's file list, each with a
 * destination that mirrors its subfolder. What the walk passed over moves straight into the
 * result; the walked folders are then filtered by name, and their files by the list of files to
 * leave out. If a record is given, it is updated along the way.
 */
#include "model/AddFolder.h"

#include "model/DestinationFolder.h"
#include "model/FolderAddRules.h"
#include "model/InstallerFileName.h"
#include "model/PathParts.h"
#include "platform/AsciiText.h"
#include "platform/FileIo.h"
#include "platform/FolderWalk.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace quarix {

namespace {

// The folder itself or one inside it.
bool IsWithin(std::string_view folder, std::string_view ancestor) {
    // The character after the ancestor must be a backslash, so a\b is within a but ab is not.
    return folder.starts_with(ancestor) &&
           (folder.size() == ancestor.size() || folder[ancestor.size()] == '\\');
}

std::string PathOf(const std::string& root, std::string_view folder) {
    std::string name(folder);
    // Walked folders are written with backslashes; where the separator is a slash, a\b below root
    // becomes root/a/b.
    std::replace(name.begin(), name.end(), '\\', kPathSeparator);
    return ChildPath(root, name);
}

} // namespace

std::vector<std::string> ProjectOwnFiles(const Project& project, const std::string& scriptPath) {
    // Without a script path there is no folder to place the installer in, so nothing is left out.
    if (scriptPath.empty()) {
        return {};
    }
    return {scriptPath, ChildPath(DirectoryPart(scriptPath), InstallerFileName(project.setup))};
}

AddFolderResult AddFolderToList(FileEntries& files, const std::string& folderPath,
                                const AddFolderOptions& options) {
    FolderWalkResult walk = WalkFolder(
        folderPath, WalkOptions{.followLinks = options.followLinks, .control = options.control});
    AddFolderResult result;
    result.unreadableFolders = std::move(walk.unreadable);
    result.emptyFolders = std::move(walk.empty);
    result.specialFiles = std::move(walk.special);
    result.linksNotFollowed = std::move(walk.linksNotFollowed);
    files.reserve(files.size() + walk.FileCount());
    const LeftOutFiles leftOut(options.leftOut);
    if (options.record != nullptr) {
        // Keyed as its files' folder is: the path a file of it gets, up to its name.
        const std::string fileOfIt = ChildPath(folderPath, "-");
        if (const std::optional<std::string_view> root = SourceFolderOf(fileOfIt)) {
            RecordTree(*options.record, *root);
        }
    }

    std::string refusedFolder; // the last folder left out; everything inside it goes too
    for (WalkedFolder& walked : walk.folders) {
        if (!refusedFolder.empty() && IsWithin(walked.folder, refusedFolder)) {
            continue;
        }
        if (auto refused = FirstRefusedName(walked.folder)) {
            // The folder kept is the one FirstRefusedName returns, not walked.folder, so the skip
            // above covers everything below that one and it is reported once for the run of
            // folders inside it.
            refusedFolder = refused->first;
            result.refusedFolders.push_back(
                {PathOf(folderPath, refused->first), std::move(refused->second)});
            continue;
        }
        // With the destination bin, files from the subfolder platforms go to bin\platforms. The
        // value is worked out once and copied into each entry of this folder.
        const std::string folder = JoinFolders(options.destination, walked.folder);
        for (std::string& path : walked.paths) {
            if (options.record != nullptr) {
                // Recording must come before the two moves below, which give the path away.
                RecordFile(*options.record, path);
            }
            if (leftOut.Contains(path)) {
                result.ownFiles.push_back(std::move(path));
                continue;
            }
            // The default flags come from NewFileEntry; only the folder is set here. Files left
            // out above do not reach the count.
            FileEntry& entry = files.emplace_back(NewFileEntry(std::move(path)));
            entry.folder = folder;
            ++result.added;
        }
    }
    return result;
}

} // namespace quarix
