#pragma once

#include "platform/WorkControl.h"

#include <string>
#include <vector>

namespace quarix {

// The files found in one folder below the walked one.
struct WalkedFolder {
    // Its names below the walked folder joined with "\\"; empty for the walked folder itself.
    std::string folder;
    // Its regular files: the walked folder as given, joined with the names below it.
    std::vector<std::string> paths;
};

struct FolderWalkResult {
    std::vector<WalkedFolder> folders; // in walk order; folders without files are left out
    // The folders that could not be listed and the links that lead nowhere, by path, in
    // the order met; the walked folder itself when it cannot be listed.
    std::vector<std::string> unreadable;
    // Folders with no file in them or below them, and nothing else to tell of either, by
    // path: the topmost of each such branch; the walked folder itself when it holds none.
    std::vector<std::string> empty;
    // Passed over, by path: devices, pipes, sockets, links to them, and files and folders
    // of the kernel's own file systems (/proc, /sys).
    std::vector<std::string> special;
    // Links to folders outside the walked one, by path, when links are not followed.
    std::vector<std::string> linksNotFollowed;

    size_t FileCount() const;
};

struct WalkOptions {
    // Also enter folders outside the walked one that links lead to.
    bool followLinks = false;
    // Counts the files found; once a stop is asked the walk enters no further folder.
    WorkControl* control = nullptr;
    // Enter the subfolders too; false: the folder's own files alone, and nothing below it
    // is listed, so nothing below it can be unreadable.
    bool subfolders = true;
};

// Every regular file below `folder`, recursively: within a folder its files come first,
// then its subfolders, each sorted by name (ASCII letters folded, then byte for byte), so
// the order is the same on every run. Each real folder is entered once, whatever links
// lead to it, so every walk ends. A link to a file counts as that file; a link to a folder
// inside the walked one is passed over (the folder is entered by its own path), and one
// to a folder outside it is followed only when asked. Everything else (devices, pipes,
// sockets, /proc) is passed over and told.
FolderWalkResult WalkFolder(const std::string& folder, const WalkOptions& options = {});

// True when the path is a folder, or a link to one.
bool IsFolder(const std::string& path);

// True when both paths lead to one file, by its identity, not by how it is named.
bool IsSameFile(const std::string& a, const std::string& b);

// The full path the path leads to, without links; empty when it leads nowhere.
std::string RealPath(const std::string& path);

// A name inside a folder given by its path, joined by the platform's separator; a root
// such as "/" or "C:\" keeps its one separator.
std::string ChildPath(const std::string& parent, const std::string& name);

} // namespace quarix
