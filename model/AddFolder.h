#pragma once

#include "model/AddedFolders.h"
#include "model/FileEntry.h"
#include "model/Project.h"
#include "platform/WorkControl.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quarix {

// A subfolder left out, with everything below it, because Windows cannot hold its name.
struct RefusedFolder {
    std::string path;
    std::string refusal; // one sentence saying why
};

struct AddFolderResult {
    size_t added = 0;
    // Folders that could not be read, and links that lead nowhere, by path: the files
    // below them are missing from the list.
    std::vector<std::string> unreadableFolders;
    std::vector<RefusedFolder> refusedFolders;
    // Folders with no file in them or below them (see FolderWalkResult::empty).
    std::vector<std::string> emptyFolders;
    // Devices, pipes, sockets and the kernel's files (/proc, /sys), passed over.
    std::vector<std::string> specialFiles;
    // Links to folders outside the added one, when links are not followed.
    std::vector<std::string> linksNotFollowed;
    // The project's own script and installer, found in the folder and left out.
    std::vector<std::string> ownFiles;
};

struct AddFolderOptions {
    std::string_view destination; // a normalized destination folder; empty: the install folder
    bool followLinks = false;     // enter folders outside the added one that links lead to
    // Files never added, whatever path leads to them (see ProjectOwnFiles).
    std::vector<std::string> leftOut;
    // When given, every file found in a folder that is added (the project's own files
    // too) is recorded as known there, and the folder as added with its subfolders (see
    // AddedFolders).
    AddedFolders* record = nullptr;
    // Counts the files found; a stop asked ends the walk with part of the files.
    WorkControl* control = nullptr;
};

// Appends every regular file below the folder (its contents, not the folder itself) in
// the walk's order (see WalkFolder), with the default flags. A file's destination is
// the destination joined with its folder below `folderPath`: `dist/app.exe` goes to the
// destination, `dist/platforms/qwindows.dll` to `destination\platforms`. What is passed
// over is named in the result.
AddFolderResult AddFolderToList(FileEntries& files, const std::string& folderPath,
                                const AddFolderOptions& options);
inline AddFolderResult AddFolderToList(FileEntries& files, const std::string& folderPath,
                                       std::string_view destination = {}) {
    AddFolderOptions options;
    options.destination = destination;
    return AddFolderToList(files, folderPath, options);
}

// The files a project makes of itself, which adding a folder never adds: its script at
// `scriptPath` and, beside it, the installer the script's OutFile line names (see
// InstallerFileName). Nothing without a script path.
std::vector<std::string> ProjectOwnFiles(const Project& project, const std::string& scriptPath);

} // namespace quarix
