#include "model/NewFolderFiles.h"

#include "model/InstallerFileName.h"
#include "model/PathParts.h"
#include "model/WindowsCase.h"
#include "platform/FileIo.h"
#include "platform/FolderListing.h"
#include "platform/FolderWalk.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>
#include <unordered_set>

namespace quarix {

namespace {

std::string Folded(std::string_view name) {
    std::string folded;
    AppendWindowsFolded(name, folded);
    return folded;
}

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
        folders[found->second].listedNames.insert(Folded(path.substr(folder->size() + 1)));
    }
    return folders;
}

// The files of the folder as the rows name it, read from `baseFolder` when relative;
// false when it cannot be read, or is one of the kernel's (/proc, /sys).
bool ListSourceFolder(std::string_view folder, std::string_view baseFolder,
                      FolderListing& listing) {
    std::filesystem::path native =
        NativePath(std::string(folder.empty() ? std::string_view("/") : folder));
    if (native.is_relative() && !baseFolder.empty()) {
        native = NativePath(std::string(baseFolder)) / native;
    }
    listing = {};
    return ListFolder(PathText(native), listing) && !listing.onSystemFileSystem;
}

// A name that a script line cannot hold is never a row, nor kept in the record.
bool FitsOnALine(std::string_view name) {
    return name.find_first_of("\r\n") == std::string_view::npos;
}

} // namespace

std::vector<FolderWithNewFiles> FindNewFolderFiles(const FileEntries& files,
                                                   const AddedFolders& record,
                                                   std::string_view baseFolder,
                                                   const std::vector<std::string>& leftOut) {
    std::vector<FolderWithNewFiles> result;
    if (record.empty()) {
        return result;
    }
    FolderListing listing;
    for (SourceFolder& source : SourceFolders(files)) {
        const auto known = record.find(source.folder);
        if (known == record.end() || !ListSourceFolder(source.folder, baseFolder, listing)) {
            continue;
        }
        for (const std::string& name : known->second) {
            source.listedNames.insert(Folded(name));
        }
        FolderWithNewFiles found{
            std::string(source.folder), source.firstRow, files[source.firstRow].folder, {}};
        for (const std::string& name : listing.files) {
            if (!FitsOnALine(name) || source.listedNames.contains(Folded(name))) {
                continue;
            }
            std::string path = found.folder + source.separator + name;
            const bool own =
                std::any_of(leftOut.begin(), leftOut.end(), [&](const std::string& file) {
                    return FileNamePart(file) == name && IsSameFile(file, path);
                });
            if (!own) {
                found.newFiles.push_back(std::move(path));
            }
        }
        if (!found.newFiles.empty()) {
            std::sort(found.newFiles.begin(), found.newFiles.end());
            result.push_back(std::move(found));
        }
    }
    return result;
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
            const std::string_view extension = ExtensionPart(path);
            return extension.size() == 4 && (extension[1] | 0x20) == 'n' &&
                   (extension[2] | 0x20) == 's' && (extension[3] | 0x20) == 'i' &&
                   IsSameFile(DirectoryPart(path), folder);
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
        if (record.contains(source.folder) ||
            !ListSourceFolder(source.folder, baseFolder, listing)) {
            continue;
        }
        FolderNames& names = started[std::string(source.folder)];
        size_t unlisted = 0;
        for (std::string& name : listing.files) {
            if (!FitsOnALine(name)) {
                continue;
            }
            if (!source.listedNames.contains(Folded(name))) {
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
            entry.folder = folder.destination;
            files.push_back(std::move(entry));
            ++added;
        }
    }
    return added;
}

AddedFolders RecordOfNewFiles(const std::vector<FolderWithNewFiles>& folders) {
    AddedFolders record;
    for (const FolderWithNewFiles& folder : folders) {
        FolderNames& names = record[folder.folder];
        for (const std::string& path : folder.newFiles) {
            names.insert(path.substr(folder.folder.size() + 1));
        }
    }
    return record;
}

} // namespace quarix
