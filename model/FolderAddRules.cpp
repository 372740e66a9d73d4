/*
 * Decides what stays out when a folder is added, by unusable folder names and by file identity.
 * FirstRefusedName checks a path name by name from the top, while LeftOutFiles prepares folded
 * names once so that Contains can answer cheaply for many files.
 */
#include "model/FolderAddRules.h"

#include "model/DestinationFolder.h"
#include "model/PathParts.h"
#include "platform/AsciiText.h"
#include "platform/FolderWalk.h"

namespace quarix {

namespace {

std::string Folded(std::string_view name) {
    std::string folded(name);
    for (char& c : folded) {
        c = static_cast<char>(FoldAsciiLetter(c));
    }
    return folded;
}

} // namespace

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
            // Cut at the end of the refused name: if "b" is refused in "a\b\c", the folder
            // returned is "a\b".
            return std::make_pair(std::string(folder.substr(0, end)), std::move(refusal));
        }
        at = end + 1;
    }
    return std::nullopt;
}

// The list is held by reference, so it must outlive this object and stay unchanged: names_[i]
// belongs to paths_[i].
LeftOutFiles::LeftOutFiles(const std::vector<std::string>& paths) : paths_(paths) {
    for (const std::string& path : paths) {
        names_.push_back({Folded(FileNamePart(path)), Folded(FileNamePart(RealPath(path)))});
    }
}

bool LeftOutFiles::Contains(const std::string& path) const {
    if (paths_.empty()) {
        return false;
    }
    const std::string name = Folded(FileNamePart(path));
    for (size_t i = 0; i < paths_.size(); ++i) {
        if ((names_[i].first == name || names_[i].second == name) && IsSameFile(path, paths_[i])) {
            return true;
        }
    }
    return false;
}

} // namespace quarix
