#pragma once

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

    size_t FileCount() const;
};

// Every regular file below `folder`, recursively: within a folder its files come first,
// then its subfolders, each sorted by name (ASCII letters folded, then byte for byte), so
// the order is the same on every run. Links to files and folders are followed; a link
// back to a folder on the way down (a loop) is not. Everything else (devices, pipes) is
// passed over.
FolderWalkResult WalkFolder(const std::string& folder);

// True when the path is a folder, or a link to one.
bool IsFolder(const std::string& path);

// A name inside a folder given by its path, joined by the platform's separator; a root
// such as "/" or "C:\" keeps its one separator.
std::string ChildPath(const std::string& parent, const std::string& name);

} // namespace quarix
