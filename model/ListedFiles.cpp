/*
 * Filters a batch of new entries in place against the rows already listed and against each other.
 * One set of path and folder keys serves both checks, so the same path may appear again for a
 * different folder.
 */
#include "model/ListedFiles.h"

#include "model/WindowsNameRules.h"

#include <unordered_set>

namespace quarix {

namespace {

// A path and its folder as one key; a path holds no NUL, so the pair cannot collide.
std::string RowKey(const FileEntry& entry) {
    std::string key;
    key.reserve(entry.path.size() + 1 + entry.folder.size());
    key += entry.path;
    key += '\0';
    key += entry.folder;
    return key;
}

} // namespace

std::vector<LeftOutFile> KeepAddableEntries(const FileEntries& files, FileEntries& added) {
    std::vector<LeftOutFile> leftOut;
    std::unordered_set<std::string> listed;
    listed.reserve(files.size() + added.size());
    for (const FileEntry& entry : files) {
        listed.insert(RowKey(entry));
    }
    size_t kept = 0;
    for (FileEntry& entry : added) {
        std::string refusal = AddedFileRefusal(entry.path);
        // The insert both tests and records the key. A refused name never reaches it, so it keeps
        // its own reason even when repeated.
        if (refusal.empty() && !listed.insert(RowKey(entry)).second) {
            refusal = std::string(kAlreadyListed);
        }
        if (!refusal.empty()) {
            leftOut.push_back({std::move(entry.path), std::move(refusal)});
            continue;
        }
        // Until something is left out, kept points at the entry itself, and moving a string onto
        // itself could lose its text.
        if (&added[kept] != &entry) {
            added[kept] = std::move(entry);
        }
        ++kept;
    }
    added.resize(kept);
    return leftOut;
}

} // namespace quarix
