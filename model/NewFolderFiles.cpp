#include "model/NewFolderFiles.h"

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

} // namespace

std::vector<FolderWithNewFiles> FindNewFolderFiles(const FileEntries& files,
                                                   std::string_view baseFolder,
                                                   const std::vector<std::string>& leftOut) {
    std::unordered_map<std::string_view, size_t> indexOf;
    std::vector<SourceFolder> folders;
    for (size_t row = 0; row < files.size(); ++row) {
        const std::string_view path = files[row].path;
        const size_t at = path.find_last_of("\\/");
        if (at == std::string_view::npos) {
            continue;
        }
        const std::string_view folder = path.substr(0, at);
        const auto [found, added] = indexOf.try_emplace(folder, folders.size());
        if (added) {
            folders.push_back({folder, path[at], row, {}});
        }
        folders[found->second].listedNames.insert(Folded(path.substr(at + 1)));
    }

    std::vector<FolderWithNewFiles> result;
    FolderListing listing;
    for (const SourceFolder& source : folders) {
        std::filesystem::path native =
            NativePath(std::string(source.folder.empty() ? std::string_view("/") : source.folder));
        if (native.is_relative() && !baseFolder.empty()) {
            native = NativePath(std::string(baseFolder)) / native;
        }
        listing = {};
        if (!ListFolder(PathText(native), listing) || listing.onSystemFileSystem) {
            continue;
        }
        FolderWithNewFiles found{
            std::string(source.folder), source.firstRow, files[source.firstRow].folder, {}};
        for (const std::string& name : listing.files) {
            if (source.listedNames.contains(Folded(name))) {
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

} // namespace quarix
