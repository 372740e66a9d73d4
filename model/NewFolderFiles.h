#pragma once

// A project made once with Add folder is built again for every release, while its build
// folder changes: a release adds a DLL, and the installer would silently lack it. This
// finds, for each folder whose files were added whole (see AddedFolders), the files in it
// that no row lists and that it did not hold when it was added.

#include "model/AddedFolders.h"
#include "model/FileEntry.h"
#include "model/Project.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quarix {

// The new files that join the rows of one folder.
struct FolderWithNewFiles {
    // As the rows write it: their path up to the file name. For files below a tree whose
    // folders have no rows up to the tree itself, the tree's folder.
    std::string folder;
    size_t firstRow = 0;     // the first row whose file comes from it (or from the tree)
    std::string destination; // that row's folder below the install folder (or the tree's)
    // Paths as the rows write theirs (the folder, its separator, the folders below it and
    // the name), sorted.
    std::vector<std::string> newFiles;
};

// One entry per folder with new files, in the order of the folders' first rows. A
// recorded folder counts its own files; a tree (a folder added with its subfolders)
// counts every folder in it, a subfolder it did not hold then too, and a file there joins
// the rows of the nearest folder above it that has rows. A folder no row comes from, or
// one without a record (a project saved before the record was kept, or files added one
// by one), has none: only the record tells new files from ones left out. Relative paths
// are read from `baseFolder`. A file of `leftOut` (the project's own script and
// installer) is never new, nor is a folder that cannot be read (the rows' own check names
// their files), nor one whose name Windows cannot hold (Add folder leaves it out). Names
// are compared as Windows does. Linear in rows and files.
std::vector<FolderWithNewFiles> FindNewFolderFiles(const FileEntries& files,
                                                   const AddedFolders& record,
                                                   std::string_view baseFolder,
                                                   const std::vector<std::string>& leftOut);

// The same for the project as a script in `scriptFolder` compiles it (relative paths are
// read from there; the current folder when empty). The project's own files there are
// never new: the installer it builds, and the scripts beside it (which .nsi is the
// project's is not known here).
std::vector<FolderWithNewFiles> FindNewFilesOfProject(const Project& project,
                                                      std::string_view scriptFolder);

// A folder the rows come from that has no record, and the files it holds that no row lists.
struct UnrecordedFolder {
    std::string folder;
    size_t unlisted = 0;
};

// Starts the record of every readable folder the rows come from that has none and lies
// in no tree (there it is a new subfolder, whose files are new): what it
// holds now is known, so from then on only later files count as new. Returns the record
// to join and, in `unrecorded`, those folders in the order of their first rows.
AddedFolders RecordUnrecordedFolders(const FileEntries& files, const AddedFolders& record,
                                     std::string_view baseFolder,
                                     std::vector<UnrecordedFolder>& unrecorded);

// Appends the new files of every folder as rows with the default flags, each to the
// folder of the rows it joins and below it to the folders that lead to it there, as Add
// folder puts a subfolder's files. Returns how many were added.
size_t AddNewFolderFiles(FileEntries& files, const std::vector<FolderWithNewFiles>& folders);

// The new files as known to their folders, to join to the record once they are added.
AddedFolders RecordOfNewFiles(const std::vector<FolderWithNewFiles>& folders);

} // namespace quarix
