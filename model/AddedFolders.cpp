/*
 * Maps each folder to the file names seen in it, and turns merges into changes that can be applied
 * and reversed. RecordFile and RecordTree write to the map directly, while JoinChange only
 * computes a change, which MakeChange writes and TakeBackChange undoes. A change holds whole
 * records, not differences, so it fits only the state it was computed from: anything recorded for
 * its folders in between is overwritten.
 */
#include "model/AddedFolders.h"

namespace quarix {

std::optional<std::string_view> SourceFolderOf(std::string_view path) {
    const size_t at = path.find_last_of("\\/");
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    // The separator itself is dropped: "src\a.txt" gives "src", and "\a.txt" gives an empty
    // folder, which is still a folder and not nullopt.
    return path.substr(0, at);
}

void RecordFile(AddedFolders& record, std::string_view path) {
    const std::optional<std::string_view> folder = SourceFolderOf(path);
    if (!folder) {
        return;
    }
    auto known = record.find(*folder);
    if (known == record.end()) {
        known = record.emplace(std::string(*folder), FolderRecord{}).first;
    }
    // The + 1 steps over the separator that SourceFolderOf cut at. The names are a set, so
    // recording a file twice changes nothing.
    known->second.names.emplace(path.substr(folder->size() + 1));
}

void RecordTree(AddedFolders& record, std::string_view folder) {
    auto known = record.find(folder);
    if (known == record.end()) {
        known = record.emplace(std::string(folder), FolderRecord{}).first;
    }
    known->second.withSubfolders = true;
}

std::optional<std::string_view> TreeOf(const AddedFolders& record, std::string_view folder) {
    std::optional<std::string_view> tree;
    std::optional<std::string_view> at = folder;
    while (at) {
        if (const auto known = record.find(*at);
            known != record.end() && known->second.withSubfolders) {
            // The walk goes upwards and overwrites earlier hits, so the outermost tree wins. The
            // view points at the map's key and lasts only as long as that entry.
            tree = known->first;
        }
        at = SourceFolderOf(*at);
    }
    return tree;
}

AddedFoldersChange JoinChange(const AddedFolders& record, const AddedFolders& more) {
    AddedFoldersChange change;
    for (const auto& [folder, folderRecord] : more) {
        AddedFoldersChange::Folder touched{folder, std::nullopt, folderRecord};
        if (const auto known = record.find(folder); known != record.end()) {
            touched.before = known->second;
            touched.after.names.insert(known->second.names.begin(), known->second.names.end());
            touched.after.withSubfolders |= known->second.withSubfolders;
            // Compared after the merge: if the union equals the old record, the folder stays out
            // of the change, and joining known content gives an empty one.
            if (touched.after == known->second) {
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
