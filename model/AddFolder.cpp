#include "model/AddFolder.h"

#include "model/DestinationFolder.h"
#include "platform/FileIo.h"
#include "platform/FolderWalk.h"

#include <algorithm>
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
// folder up to and including it, and why; nothing when every name is fine (the walked
// folder itself has no name here).
std::optional<std::pair<std::string, std::string>> FirstRefusedName(std::string_view folder) {
    if (folder.empty()) {
        return std::nullopt;
    }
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
    std::string name(folder);
    std::replace(name.begin(), name.end(), '\\', kPathSeparator);
    return ChildPath(root, name);
}

} // namespace

AddFolderResult AddFolderToList(FileEntries& files, const std::string& folderPath,
                                std::string_view destination) {
    FolderWalkResult walk = WalkFolder(folderPath);
    AddFolderResult result;
    result.unreadableFolders = std::move(walk.unreadable);
    files.reserve(files.size() + walk.FileCount());

    std::string refusedFolder; // the last folder left out; everything inside it goes too
    for (WalkedFolder& walked : walk.folders) {
        if (!refusedFolder.empty() && IsWithin(walked.folder, refusedFolder)) {
            continue;
        }
        if (auto refused = FirstRefusedName(walked.folder)) {
            refusedFolder = refused->first;
            result.refusedFolders.push_back(
                {PathOf(folderPath, refused->first), std::move(refused->second)});
            continue;
        }
        const std::string folder = JoinFolders(destination, walked.folder);
        for (std::string& path : walked.paths) {
            FileEntry& entry = files.emplace_back(NewFileEntry(std::move(path)));
            entry.folder = folder;
        }
        result.added += walked.paths.size();
    }
    return result;
}

} // namespace quarix
