#include "script/ImportNameIndex.h"

#include "model/PathParts.h"

#include <functional>

namespace quarix {

namespace {

size_t HashOf(std::string_view name) {
    return std::hash<std::string_view>{}(name);
}

// The bits of the hash that the slot index does not use, where there are such bits.
std::uint32_t TagOf(size_t hash) {
    if constexpr (sizeof(size_t) > sizeof(std::uint32_t)) {
        return static_cast<std::uint32_t>(static_cast<std::uint64_t>(hash) >> 32);
    } else {
        return static_cast<std::uint32_t>(hash);
    }
}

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
    names_.reserve(files.size());
    for (const FileEntry& file : files) {
        const std::string_view name = FileNamePart(file.path);
        const size_t hash = HashOf(name);
        Slot& slot = slots_[SlotFor(name, hash)];
        if (slot.group == kFreeSlot) {
            slot = Slot{TagOf(hash), static_cast<std::uint32_t>(names_.size())};
            names_.push_back(name);
        }
        groupOfRow_.push_back(slot.group);
    }
}

size_t FileNameGroups::Find(std::string_view name) const {
    const Slot& slot = slots_[SlotFor(name, HashOf(name))];
    return slot.group == kFreeSlot ? kNoGroup : slot.group;
}

size_t FileNameGroups::SlotFor(std::string_view name, size_t hash) const {
    const size_t mask = slots_.size() - 1;
    const std::uint32_t tag = TagOf(hash);
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
        const Slot& slot = slots_[at];
        if (slot.group == kFreeSlot || (slot.hashTag == tag && names_[slot.group] == name)) {
            return at;
        }
    }
}

} // namespace quarix
