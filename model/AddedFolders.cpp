#include "model/AddedFolders.h"

namespace quarix {

std::optional<std::string_view> SourceFolderOf(std::string_view path) {
    const size_t at = path.find_last_of("\\/");
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    return path.substr(0, at);
}

void RecordFile(AddedFolders& record, std::string_view path) {
    const std::optional<std::string_view> folder = SourceFolderOf(path);
    if (!folder) {
        return;
    }
    auto known = record.find(*folder);
    if (known == record.end()) {
        known = record.emplace(std::string(*folder), FolderNames{}).first;
    }
    known->second.emplace(path.substr(folder->size() + 1));
}

AddedFoldersChange JoinChange(const AddedFolders& record, const AddedFolders& more) {
    AddedFoldersChange change;
    for (const auto& [folder, names] : more) {
        AddedFoldersChange::Folder touched{folder, std::nullopt, names};
        if (const auto known = record.find(folder); known != record.end()) {
            touched.before = known->second;
            touched.after.insert(known->second.begin(), known->second.end());
            if (touched.after.size() == known->second.size()) {
                continue; // nothing it did not know
            }
        }
        change.folders.push_back(std::move(touched));
    }
    return change;
}

void MakeChange(AddedFolders& record, const AddedFoldersChange& change) {
    for (const AddedFoldersChange::Folder& folder : change.folders) {
        record.insert_or_assign(folder.folder, folder.after);
    }
}

void TakeBackChange(AddedFolders& record, const AddedFoldersChange& change) {
    for (const AddedFoldersChange::Folder& folder : change.folders) {
        if (folder.before) {
            record.insert_or_assign(folder.folder, *folder.before);
        } else {
            record.erase(folder.folder);
        }
    }
}

} // namespace quarix
