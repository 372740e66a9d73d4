#pragma once

// A project made once with Add folder is built again for every release, while its build
// folder changes: a release adds a DLL, and the installer would silently lack it. This
// finds, for each folder that rows' files come from, the files in it that no row lists.

#include "model/FileEntry.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quarix {

struct FolderWithNewFiles {
    std::string folder;      // as the rows write it: their path up to the file name
    size_t firstRow = 0;     // the first row whose file comes from it
    std::string destination; // that row's folder below the install folder
    // Paths as the rows write theirs (the folder, its separator, the name), sorted.
    std::vector<std::string> newFiles;
};

// One entry per folder with new files, in the order of the folders' first rows. Only the
// folder's own files count, not those of its subfolders; relative paths are read from
// `baseFolder`. A file of `leftOut` (the project's own script and installer) is never new,
// nor is a folder that cannot be read (the rows' own check names their files). Linear
// in rows and files.
std::vector<FolderWithNewFiles> FindNewFolderFiles(const FileEntries& files,
                                                   std::string_view baseFolder,
                                                   const std::vector<std::string>& leftOut);

// Appends the new files of every folder as rows with the default flags, each to the
// folder of the rows it joins. Returns how many were added.
size_t AddNewFolderFiles(FileEntries& files, const std::vector<FolderWithNewFiles>& folders);

} // namespace quarix
