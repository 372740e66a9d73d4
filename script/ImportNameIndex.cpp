/*
 * Numbers each distinct pair of folder and file name in the order the pairs first appear in the
 * list. The constructor fills the table and Find reads it, both through HashOf and SlotFor, so a
 * key is sought along the slots it was placed by. Hashes only narrow the search; equal keys
 * decide.
 */
#include "script/ImportNameIndex.h"

#include "model/PathParts.h"

#include <functional>

namespace quarix {

namespace {

size_t HashOf(std::string_view folder, std::string_view name) {
    size_t hash = std::hash<std::string_view>{}(name);
    if (!folder.empty()) {
        hash ^= std::hash<std::string_view>{}(folder) + static_cast<size_t>(0x9e3779b97f4a7c15ULL) +
                (hash << 6) + (hash >> 2);
    }
    return hash;
}

// The bits of the hash that the slot index does not use, where there are such bits.
std::uint32_t TagOf(size_t hash) {
    if constexpr (sizeof(size_t) > sizeof(std::uint32_t)) {
        return static_cast<std::uint32_t>(static_cast<std::uint64_t>(hash) >> 32);
    } else {
        return static_cast<std::uint32_t>(hash);
    }
}

// 8 rows keep 16 slots, 9 need 32. The free half guarantees that SlotFor's loop ends for an absent
// key.
size_t TableSizeFor(size_t count) {
    size_t size = 16;
    while (size < 2 * count) {
        size *= 2;
    }
    return size;
}

} // namespace

FileNameGroups::FileNameGroups(const FileEntries& files) : slots_(TableSizeFor(files.size())) {
    groupOfRow_.reserve(files.size());
    keys_.reserve(files.size());
    for (const FileEntry& file : files) {
        const Key key{file.folder, FileNamePart(file.path)};
        const size_t hash = HashOf(key.folder, key.name);
        Slot& slot = slots_[SlotFor(key, hash)];
        if (slot.group == kFreeSlot) {
            // The group number is the key's coming index in keys_, so it is taken before the push.
            slot = Slot{TagOf(hash), static_cast<std::uint32_t>(keys_.size())};
            keys_.push_back(key);
        }
        groupOfRow_.push_back(slot.group);
    }
}

size_t FileNameGroups::Find(std::string_view folder, std::string_view name) const {
    const Key key{folder, name};
    const Slot& slot = slots_[SlotFor(key, HashOf(folder, name))];
    // The 32-bit free mark would not equal kNoGroup where size_t is wider, hence the translation.
    return slot.group == kFreeSlot ? kNoGroup : slot.group;
}

size_t FileNameGroups::SlotFor(const Key& key, size_t hash) const {
    const size_t mask = slots_.size() - 1;
    const std::uint32_t tag = TagOf(hash);
    // The mask wraps the step after the last slot to slot 0.
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
        const Slot& slot = slots_[at];
        if (slot.group == kFreeSlot || (slot.hashTag == tag && keys_[slot.group] == key)) {
            return at;
        }
    }
}

} // namespace quarix
