#pragma once

#include "model/FileEntry.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace quarix {

// The rows of a file list grouped by their destination folder and the file-name part of
// their paths: rows that share both share one group. The import sets flags by folder and
// name, so a shortcut or delete line costs one look-up however many rows it reaches. The table is
// flat (open addressing), so a look-up in a list of a million rows stays a few memory reads. It
// points into the rows' paths and folders: they must outlive it and stay unchanged. Group numbers
// are 32-bit; a list of four thousand million rows would not fit in memory anyway.
class FileNameGroups {
public:
    static constexpr size_t kNoGroup = static_cast<size_t>(-1);

    explicit FileNameGroups(const FileEntries& files);

    size_t GroupCount() const { return keys_.size(); }
    size_t GroupOfRow(size_t row) const { return groupOfRow_[row]; }
    // The group of the rows with exactly that folder and name (byte for byte), or
    // kNoGroup.
    size_t Find(std::string_view folder, std::string_view name) const;

private:
    // Eight bytes, so that the table of a large list stays small in the caches: the
    // high half of the key's hash rejects almost every other name without reading it.
    struct Slot {
        std::uint32_t hashTag = 0;
        std::uint32_t group = kFreeSlot;
    };
    static constexpr std::uint32_t kFreeSlot = UINT32_MAX;

    struct Key {
        std::string_view folder;
        std::string_view name;
        bool operator==(const Key&) const = default;
    };

    // The slot that holds the key, or the free slot where it belongs.
    size_t SlotFor(const Key& key, size_t hash) const;

    std::vector<Slot> slots_; // size a power of two, at most half full
    std::vector<Key> keys_;   // per group
    std::vector<std::uint32_t> groupOfRow_;
};

} // namespace quarix
