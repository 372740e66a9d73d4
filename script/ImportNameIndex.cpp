#include "script/ImportNameIndex.h"

#include "model/PathParts.h"

#include <functional>

namespace quarix {

namespace {

size_t HashOf(std::string_view name) {
    return std::hash<std::string_view>{}(name);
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
    for (const FileEntry& file : files) {
        const std::string_view name = FileNamePart(file.path);
        const size_t hash = HashOf(name);
        Slot& slot = slots_[SlotFor(name, hash)];
        if (slot.group == kNoGroup) {
            slot = Slot{hash, names_.size()};
            names_.push_back(name);
        }
        groupOfRow_.push_back(slot.group);
    }
}

size_t FileNameGroups::Find(std::string_view name) const {
    return slots_[SlotFor(name, HashOf(name))].group;
}

size_t FileNameGroups::SlotFor(std::string_view name, size_t hash) const {
    const size_t mask = slots_.size() - 1;
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
        const Slot& slot = slots_[at];
        if (slot.group == kNoGroup || (slot.hash == hash && names_[slot.group] == name)) {
            return at;
        }
    }
}

} // namespace quarix
