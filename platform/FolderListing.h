#pragma once

// The listing of one folder, which each platform makes its own way (FolderWalkPosix.cpp,
// FolderWalkWindows.cpp); the walk in FolderWalk.cpp is shared.

#include <string>
#include <vector>

namespace quarix {

struct ListedSubfolder {
    std::string name;
    std::string linkTarget; // for a link: the key of the folder it leads to, else empty
};

// One folder's entries, sorted out.
struct FolderListing {
    std::string key; // names the folder itself whatever the path to it, to see loops
    std::vector<std::string> files;
    std::vector<ListedSubfolder> subfolders;
    std::vector<std::string> broken; // links that lead nowhere
    bool complete = true;            // false when the listing broke off on the way
};

// Lists the folder at `path`; false when it cannot be listed at all.
bool ListFolder(const std::string& path, FolderListing& listing);

} // namespace quarix
