#pragma once

#include <string>
#include <vector>

namespace quarix {

// One regular file found below a folder.
struct WalkedFile {
    std::string path;   // the folder as given, joined with the names below it
    std::string folder; // its folder below the walked one, names joined with "\\"; empty for
                        // the walked folder itself
};

struct FolderWalkResult {
    std::vector<WalkedFile> files;
    // The folders that could not be listed and the links that lead nowhere, by path, in
    // the order met; the walked folder itself when it cannot be listed.
    std::vector<std::string> unreadable;
};

// Every regular file below `folder`, recursively: within a folder its files come first,
// then its subfolders, each sorted by name (ASCII letters folded, then byte for byte), so
// the order is the same on every run. Links to files and folders are followed; a link
// back to a folder on the way down (a loop) is not. Everything else (devices, pipes) is
// passed over.
FolderWalkResult WalkFolder(const std::string& folder);

// True when the path is a folder, or a link to one.
bool IsFolder(const std::string& path);

} // namespace quarix
