#pragma once

// The listing of one folder, which each platform makes its own way (FolderWalkPosix.cpp,
// FolderWalkWindows.cpp); the walk in FolderWalk.cpp is shared.

#include <optional>
#include <string>
#include <vector>

namespace quarix {

struct ListedSubfolder {
    std::string name;
    bool isLink = false; // a link (on Windows also a junction) that leads to a folder
};

// One folder's entries, sorted out.
struct FolderListing {
    // Names the folder itself whatever the path to it (device and inode, or volume and
    // file id), so that the walk enters each folder once.
    std::string key;
    // The folder belongs to a file system of the kernel (/proc, /sys and the like),
    // whose files are no files to install: the listing stops there, empty.
    bool onSystemFileSystem = false;
    std::vector<std::string> files; // regular files and links to them
    std::vector<ListedSubfolder> subfolders;
    std::vector<std::string> broken; // links that lead nowhere
    // Devices, pipes, sockets, and links to them or to files of a system file system.
    std::vector<std::string> special;
    bool complete = true; // false when the listing broke off on the way
};

// Lists the folder at `path`; false when it cannot be listed at all.
bool ListFolder(const std::string& path, FolderListing& listing);

// What a path leads to with every link followed.
struct ResolvedPath {
    std::string key;      // as FolderListing::key
    std::string realPath; // the full path without links, to tell whether it lies inside a folder
};

// Nothing when the path leads nowhere.
std::optional<ResolvedPath> ResolvePath(const std::string& path);

} // namespace quarix
