#pragma once

// A project made once with Add folder is built again for every release while its build
// folder changes. To tell a file that is new in such a folder from one the user left out
// on purpose, the project keeps, for each folder whose files were added whole, the names
// of the files it held then. A row removed later stays known: left out on purpose.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace quarix {

using FolderNames = std::set<std::string, std::less<>>;

// What one folder held when it was added.
struct FolderRecord {
    FolderNames names; // its files' names
    // Added with everything below it: a subfolder the record does not know is new.
    bool withSubfolders = false;

    bool operator==(const FolderRecord&) const = default;
};

// By the folder as the rows write it (a row's path up to the separator before its file
// name, see SourceFolderOf).
using AddedFolders = std::map<std::string, FolderRecord, std::less<>>;

// The folder part of a path as the record keys it: up to the last "\\" or "/" (empty
// for a file in the root); nothing for a bare file name.
std::optional<std::string_view> SourceFolderOf(std::string_view path);

// Adds the file at `path` to what its folder is known to hold.
void RecordFile(AddedFolders& record, std::string_view path);

// Marks the folder (as the record keys it) as added with its subfolders.
void RecordTree(AddedFolders& record, std::string_view folder);

// The outermost folder at or above `folder` that was added with its subfolders: the tree
// the folder belongs to; nothing when it belongs to none.
std::optional<std::string_view> TreeOf(const AddedFolders& record, std::string_view folder);

// One change of the record: each folder it touches, as it was and as it becomes, so the
// change can be made and taken back exactly (the window's undo).
struct AddedFoldersChange {
    struct Folder {
        std::string folder;
        std::optional<FolderRecord> before; // nothing: the folder had no record
        FolderRecord after;
    };
    std::vector<Folder> folders;

    bool IsEmpty() const { return folders.empty(); }
};

// The change that joins `more` to the record: each folder knows the names of both, and
// is a tree when either says so.
AddedFoldersChange JoinChange(const AddedFolders& record, const AddedFolders& more);
void MakeChange(AddedFolders& record, const AddedFoldersChange& change);
void TakeBackChange(AddedFolders& record, const AddedFoldersChange& change);

} // namespace quarix
