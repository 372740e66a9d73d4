#pragma once

#include "model/FileEntry.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace quarix {

// The rows of a file list grouped by the file-name part of their paths: rows that share
// a name share one group. The import sets flags by name, so a shortcut or delete line
// costs one look-up however many rows carry its name. The table is flat (open
// addressing), so a look-up in a list of a million rows stays a few memory reads.
// It points into the rows' paths: they must outlive it and stay unchanged. Group numbers
// are 32-bit; a list of four thousand million rows would not fit in memory anyway.
class FileNameGroups {
public:
    static constexpr size_t kNoGroup = static_cast<size_t>(-1);

    explicit FileNameGroups(const FileEntries& files);

    size_t GroupCount() const { return names_.size(); }
    size_t GroupOfRow(size_t row) const { return groupOfRow_[row]; }
    // The group of the rows with exactly that name (byte for byte), or kNoGroup.
    size_t Find(std::string_view name) const;

private:
    // Eight bytes, so that the table of a large list stays small in the caches: the
    // high half of the name's hash rejects almost every other name without reading it.
    struct Slot {
        std::uint32_t hashTag = 0;
        std::uint32_t group = kFreeSlot;
    };
    static constexpr std::uint32_t kFreeSlot = UINT32_MAX;

    // The slot that holds the name, or the free slot where it belongs.
    size_t SlotFor(std::string_view name, size_t hash) const;

    std::vector<Slot> slots_;             // size a power of two, at most half full
    std::vector<std::string_view> names_; // per group
    std::vector<std::uint32_t> groupOfRow_;
};

} // namespace quarix
