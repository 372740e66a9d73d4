#include "model/NewFolderFiles.h"

#include "model/DestinationFolder.h"
#include "model/FolderAddRules.h"
#include "model/InstallerFileName.h"
#include "model/PathParts.h"
#include "model/WindowsCase.h"
#include "model/WindowsNameRules.h"
#include "platform/AsciiText.h"
#include "platform/FileIo.h"
#include "platform/FolderListing.h"
#include "platform/FolderWalk.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>
#include <unordered_set>

namespace quarix {

namespace {

struct SourceFolder {
    std::string_view folder;
    char separator;
    size_t firstRow;
    std::unordered_set<std::string> listedNames; // Windows-folded, as the installer sees them
};

// The folders the rows' files come from, in the order of their first rows, with the
// names listed in each.
std::vector<SourceFolder> SourceFolders(const FileEntries& files) {
    std::unordered_map<std::string_view, size_t> indexOf;
    std::vector<SourceFolder> folders;
    for (size_t row = 0; row < files.size(); ++row) {
        const std::string_view path = files[row].path;
        const std::optional<std::string_view> folder = SourceFolderOf(path);
        if (!folder) {
            continue;
        }
        const auto [found, added] = indexOf.try_emplace(*folder, folders.size());
        if (added) {
            folders.push_back({*folder, path[folder->size()], row, {}});
        }
        folders[found->second].listedNames.insert(WindowsFolded(path.substr(folder->size() + 1)));
    }
    return folders;
}

// The folder as the disk knows it: a relative one read from `baseFolder`.
std::string DiskPath(std::string_view folder, std::string_view baseFolder) {
    std::filesystem::path native =
        NativePath(std::string(folder.empty() ? std::string_view("/") : folder));
    if (native.is_relative() && !baseFolder.empty()) {
        native = NativePath(std::string(baseFolder)) / native;
    }
    return PathText(native);
}

// The files of the folder; false when it cannot be read, or is one of the kernel's
// (/proc, /sys).
bool ListSourceFolder(const std::string& diskFolder, FolderListing& listing) {
    listing = {};
    return ListFolder(diskFolder, listing) && !listing.onSystemFileSystem;
}

// A name that a script line cannot hold is never a row, nor kept in the record.
bool FitsOnALine(std::string_view name) {
    return name.find_first_of("\r\n") == std::string_view::npos;
}

// The folders below `folder` that lead to the file at `path`, as a destination names
// them ("tls\\x86" for folder\tls\x86\a.dll); empty for a file of the folder itself.
std::string FoldersBelow(std::string_view path, std::string_view folder) {
    const std::string_view below = path.substr(std::min(path.size(), folder.size() + 1));
    const size_t cut = below.find_last_of("\\/");
    if (cut == std::string_view::npos) {
        return {};
    }
    std::string folders(below.substr(0, cut));
    std::replace(folders.begin(), folders.end(), '/', '\\');
    return folders;
}

// A tree of the record that rows come from: the folder it was added as, and the first row
// from within it.
struct TreeWithRows {
    std::string_view root;
    size_t firstRow;
    char separator; // as its rows write it after the root
};

// Where Add folder put the tree: the first row's folder without the folders that lead
// to its file below the tree, when it still mirrors them; else the install folder.
std::string TreeDestination(const FileEntries& files, const TreeWithRows& tree) {
    const FileEntry& first = files[tree.firstRow];
    const std::string below = FoldersBelow(first.path, tree.root);
    const std::string_view destination = first.folder;
    if (below.empty()) {
        return std::string(destination);
    }
    if (destination == below) {
        return {};
    }
    if (destination.size() > below.size() && destination.ends_with(below) &&
        destination[destination.size() - below.size() - 1] == '\\') {
        return std::string(destination.substr(0, destination.size() - below.size() - 1));
    }
    return {};
}

// The new files found, by the folder whose rows they join.
class NewFiles {
public:
    explicit NewFiles(const std::vector<std::string>& leftOut) : leftOut_(leftOut) {}

    // `path` as the rows would write it, `diskPath` the file it names.
    void Add(std::string_view folder, size_t firstRow, std::string_view destination,
             std::string path, const std::string& diskPath) {
        if (leftOut_.Contains(diskPath)) {
            return; // the project's own script or installer
        }
        const auto [found, added] = indexOf_.try_emplace(std::string(folder), folders_.size());
        if (added) {
            folders_.push_back({std::string(folder), firstRow, std::string(destination), {}});
        }
        folders_[found->second].newFiles.push_back(std::move(path));
    }

    std::vector<FolderWithNewFiles> Take() {
        for (FolderWithNewFiles& folder : folders_) {
            std::sort(folder.newFiles.begin(), folder.newFiles.end());
        }
        std::stable_sort(folders_.begin(), folders_.end(),
                         [](const FolderWithNewFiles& a, const FolderWithNewFiles& b) {
                             return a.firstRow < b.firstRow;
                         });
        return std::move(folders_);
    }

private:
    LeftOutFiles leftOut_;
    std::unordered_map<std::string, size_t> indexOf_;
    std::vector<FolderWithNewFiles> folders_;
};

} // namespace

std::vector<FolderWithNewFiles> FindNewFolderFiles(const FileEntries& files,
                                                   const AddedFolders& record,
                                                   std::string_view baseFolder,
                                                   const std::vector<std::string>& leftOut) {
    if (record.empty()) {
        return {};
    }
    std::vector<SourceFolder> sources = SourceFolders(files);
    std::unordered_map<std::string_view, size_t> sourceOf;
    for (size_t i = 0; i < sources.size(); ++i) {
        sourceOf.emplace(sources[i].folder, i);
    }
    NewFiles found(leftOut);
    std::vector<TreeWithRows> trees;
    std::unordered_set<std::string_view> treeRoots;
    FolderListing listing;

    // A folder recorded on its own: only its files count.
    for (SourceFolder& source : sources) {
        if (const std::optional<std::string_view> tree = TreeOf(record, source.folder)) {
            if (treeRoots.insert(*tree).second) {
                trees.push_back(
                    {*tree, source.firstRow, files[source.firstRow].path[tree->size()]});
            }
            continue; // the tree's walk reads it
        }
        const auto known = record.find(source.folder);
        if (known == record.end()) {
            continue;
        }
        const std::string diskFolder = DiskPath(source.folder, baseFolder);
        if (!ListSourceFolder(diskFolder, listing)) {
            continue;
        }
        for (const std::string& name : known->second.names) {
            source.listedNames.insert(WindowsFolded(name));
        }
        const std::string_view destination = files[source.firstRow].folder;
        for (const std::string& name : listing.files) {
            if (FitsOnALine(name) && !source.listedNames.contains(WindowsFolded(name))) {
                found.Add(source.folder, source.firstRow, destination,
                          std::string(source.folder) + source.separator + name,
                          ChildPath(diskFolder, name));
            }
        }
    }

    // A tree: every folder in it counts, each file joining the rows of the nearest folder
    // at or above its own that rows come from.
    std::string folderKey;
    std::unordered_set<std::string> knownNames;
    for (const TreeWithRows& tree : trees) {
        const std::string diskRoot = DiskPath(tree.root, baseFolder);
        const FolderWalkResult walk = WalkFolder(diskRoot);
        std::optional<std::string> rootDestination; // worked out when a file needs it
        for (const WalkedFolder& walked : walk.folders) {
            if (FirstRefusedName(walked.folder)) {
                continue;
            }
            folderKey.assign(tree.root);
            std::string diskFolder = diskRoot;
            if (!walked.folder.empty()) {
                std::string names = walked.folder;
                std::replace(names.begin(), names.end(), '\\', tree.separator);
                folderKey.append(1, tree.separator).append(names);
                std::replace(names.begin(), names.end(), tree.separator, kPathSeparator);
                diskFolder = ChildPath(diskRoot, names);
            }
            knownNames.clear();
            const auto source = sourceOf.find(folderKey);
            if (source != sourceOf.end()) {
                knownNames = sources[source->second].listedNames;
            }
            if (const auto known = record.find(folderKey); known != record.end()) {
                for (const std::string& name : known->second.names) {
                    knownNames.insert(WindowsFolded(name));
                }
            }
            const size_t nameStart = ChildPath(diskFolder, "").size();
            std::string_view owner = folderKey;
            while (!sourceOf.contains(owner) && owner.size() > tree.root.size()) {
                owner = *SourceFolderOf(owner);
            }
            for (const std::string& diskPath : walked.paths) {
                const std::string_view name = std::string_view(diskPath).substr(nameStart);
                if (!FitsOnALine(name) || knownNames.contains(WindowsFolded(name))) {
                    continue;
                }
                std::string path = folderKey + tree.separator + std::string(name);
                if (const auto rows = sourceOf.find(owner); rows != sourceOf.end()) {
                    const SourceFolder& ownerSource = sources[rows->second];
                    found.Add(owner, ownerSource.firstRow, files[ownerSource.firstRow].folder,
                              std::move(path), diskPath);
                    continue;
                }
                // No folder above it has rows up to the tree itself.
                if (!rootDestination) {
                    rootDestination = TreeDestination(files, tree);
                }
                found.Add(tree.root, tree.firstRow, *rootDestination, std::move(path), diskPath);
            }
        }
    }
    return found.Take();
}

std::vector<FolderWithNewFiles> FindNewFilesOfProject(const Project& project,
                                                      std::string_view scriptFolder) {
    if (project.addedFolders.empty()) {
        return {};
    }
    const std::string folder = scriptFolder.empty() ? std::string(".") : std::string(scriptFolder);
    std::vector<FolderWithNewFiles> folders =
        FindNewFolderFiles(project.files, project.addedFolders, scriptFolder,
                           {ChildPath(folder, InstallerFileName(project.setup))});
    std::erase_if(folders, [&](FolderWithNewFiles& found) {
        std::erase_if(found.newFiles, [&](const std::string& path) {
            return EqualIgnoringAsciiCase(ExtensionPart(path), ".nsi") &&
                   IsSameFile(DiskPath(DirectoryPart(path), scriptFolder), folder);
        });
        return found.newFiles.empty();
    });
    return folders;
}

AddedFolders RecordUnrecordedFolders(const FileEntries& files, const AddedFolders& record,
                                     std::string_view baseFolder,
                                     std::vector<UnrecordedFolder>& unrecorded) {
    AddedFolders started;
    FolderListing listing;
    for (const SourceFolder& source : SourceFolders(files)) {
        // A folder of a tree without a record of its own is new in the tree, not unknown.
        if (record.contains(source.folder) || TreeOf(record, source.folder) ||
            !ListSourceFolder(DiskPath(source.folder, baseFolder), listing)) {
            continue;
        }
        FolderNames& names = started[std::string(source.folder)].names;
        size_t unlisted = 0;
        for (std::string& name : listing.files) {
            if (!FitsOnALine(name)) {
                continue;
            }
            if (!source.listedNames.contains(WindowsFolded(name))) {
                ++unlisted;
            }
            names.insert(std::move(name));
        }
        unrecorded.push_back({std::string(source.folder), unlisted});
    }
    return started;
}

size_t AddNewFolderFiles(FileEntries& files, const std::vector<FolderWithNewFiles>& folders) {
    size_t added = 0;
    for (const FolderWithNewFiles& folder : folders) {
        for (const std::string& path : folder.newFiles) {
            FileEntry entry = NewFileEntry(path);
            entry.folder = JoinFolders(folder.destination, FoldersBelow(path, folder.folder));
            files.push_back(std::move(entry));
            ++added;
        }
    }
    return added;
}

AddedFolders RecordOfNewFiles(const std::vector<FolderWithNewFiles>& folders) {
    AddedFolders record;
    for (const FolderWithNewFiles& folder : folders) {
        for (const std::string& path : folder.newFiles) {
            RecordFile(record, path);
        }
    }
    return record;
}

} // namespace quarix
