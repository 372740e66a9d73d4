#include "model/AddFolder.h"

#include "model/DestinationFolder.h"
#include "platform/FileIo.h"
#include "platform/FolderWalk.h"

#include <optional>
#include <utility>

namespace quarix {

namespace {

// The folder itself or one inside it.
bool IsWithin(std::string_view folder, std::string_view ancestor) {
    return folder.starts_with(ancestor) &&
           (folder.size() == ancestor.size() || folder[ancestor.size()] == '\\');
}

// The first name of the folder (names joined with "\\") that Windows cannot hold: the
// folder up to and including it, and why; nothing when every name is fine.
std::optional<std::pair<std::string, std::string>> FirstRefusedName(std::string_view folder) {
    size_t at = 0;
    while (at <= folder.size()) {
        size_t end = folder.find('\\', at);
        if (end == std::string_view::npos) {
            end = folder.size();
        }
        std::string refusal = FolderNameRefusal(folder.substr(at, end - at));
        if (!refusal.empty()) {
            return std::make_pair(std::string(folder.substr(0, end)), std::move(refusal));
        }
        at = end + 1;
    }
    return std::nullopt;
}

std::string PathOf(const std::string& root, std::string_view folder) {
    std::string path = root;
    if (!path.empty() && path.back() != '/' && path.back() != kPathSeparator) {
        path += kPathSeparator;
    }
    for (const char c : folder) {
        path += c == '\\' ? kPathSeparator : c;
    }
    return path;
}

} // namespace

AddFolderResult AddFolderToList(FileEntries& files, const std::string& folderPath,
                                std::string_view destination) {
    FolderWalkResult walk = WalkFolder(folderPath);
    AddFolderResult result;
    result.unreadableFolders = std::move(walk.unreadable);
    files.reserve(files.size() + walk.files.size());

    // The walk gives each folder's files together, so each folder is checked once.
    std::string folder;
    std::string refusedFolder; // the last folder left out; everything inside it goes too
    bool checked = false;
    bool refused = false;
    std::string destinationFolder(destination);
    for (WalkedFile& file : walk.files) {
        if (!checked || file.folder != folder) {
            checked = true;
            folder = file.folder;
            refused = false;
            if (!refusedFolder.empty() && IsWithin(folder, refusedFolder)) {
                refused = true;
            } else if (!folder.empty()) {
                if (auto name = FirstRefusedName(folder)) {
                    refused = true;
                    refusedFolder = name->first;
                    result.refusedFolders.push_back(
                        {PathOf(folderPath, name->first), std::move(name->second)});
                }
            }
            destinationFolder = JoinFolders(destination, folder);
        }
        if (refused) {
            continue;
        }
        FileEntry entry = NewFileEntry(std::move(file.path));
        entry.folder = destinationFolder;
        files.push_back(std::move(entry));
        ++result.added;
    }
    return result;
}

} // namespace quarix
