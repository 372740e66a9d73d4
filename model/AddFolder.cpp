#include "model/AddFolder.h"

#include "model/DestinationFolder.h"
#include "model/InstallerFileName.h"
#include "model/PathParts.h"
#include "platform/AsciiText.h"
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

// Tells the files that are never added apart from the rest: a name compare spares the
// identity look for all but the few files with such a name (as named, or as the file a
// link leads to is named).
class LeftOutFiles {
public:
    explicit LeftOutFiles(const std::vector<std::string>& paths) : paths_(paths) {
        for (const std::string& path : paths) {
            names_.push_back({Folded(FileNamePart(path)), Folded(FileNamePart(RealPath(path)))});
        }
    }

    bool Contains(const std::string& path) const {
        if (paths_.empty()) {
            return false;
        }
        const std::string name = Folded(FileNamePart(path));
        for (size_t i = 0; i < paths_.size(); ++i) {
            if ((names_[i].first == name || names_[i].second == name) &&
                IsSameFile(path, paths_[i])) {
                return true;
            }
        }
        return false;
    }

private:
    static std::string Folded(std::string_view name) {
        std::string folded(name);
        for (char& c : folded) {
            c = static_cast<char>(FoldAsciiLetter(c));
        }
        return folded;
    }

    const std::vector<std::string>& paths_;
    std::vector<std::pair<std::string, std::string>> names_; // as named, and as real
};

} // namespace

std::vector<std::string> ProjectOwnFiles(const Project& project, const std::string& scriptPath) {
    if (scriptPath.empty()) {
        return {};
    }
    return {scriptPath, ChildPath(DirectoryPart(scriptPath), InstallerFileName(project.setup))};
}

AddFolderResult AddFolderToList(FileEntries& files, const std::string& folderPath,
                                const AddFolderOptions& options) {
    FolderWalkResult walk = WalkFolder(
        folderPath, WalkOptions{.followLinks = options.followLinks, .control = options.control});
    AddFolderResult result;
    result.unreadableFolders = std::move(walk.unreadable);
    result.emptyFolders = std::move(walk.empty);
    result.specialFiles = std::move(walk.special);
    result.linksNotFollowed = std::move(walk.linksNotFollowed);
    files.reserve(files.size() + walk.FileCount());
    const LeftOutFiles leftOut(options.leftOut);
    if (options.record != nullptr) {
        // Keyed as its files' folder is: the path a file of it gets, up to its name.
        const std::string fileOfIt = ChildPath(folderPath, "-");
        if (const std::optional<std::string_view> root = SourceFolderOf(fileOfIt)) {
            RecordTree(*options.record, *root);
        }
    }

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
        const std::string folder = JoinFolders(options.destination, walked.folder);
        for (std::string& path : walked.paths) {
            if (options.record != nullptr) {
                RecordFile(*options.record, path);
            }
            if (leftOut.Contains(path)) {
                result.ownFiles.push_back(std::move(path));
                continue;
            }
            FileEntry& entry = files.emplace_back(NewFileEntry(std::move(path)));
            entry.folder = folder;
            ++result.added;
        }
    }
    return result;
}

} // namespace quarix
