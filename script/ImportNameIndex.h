#pragma once

#include "model/FileEntry.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace quarix {

// The rows of a file list grouped by the file-name part of their paths: rows that share
// a name share one group. The import sets flags by name, so a shortcut or delete line
// costs one look-up however many rows carry its name. The table is flat (open
// addressing), so a look-up in a list of a million rows stays a few memory reads.
// It points into the rows' paths: they must outlive it and stay unchanged.
class FileNameGroups {
public:
    static constexpr size_t kNoGroup = static_cast<size_t>(-1);

    explicit FileNameGroups(const FileEntries& files);

    size_t GroupCount() const { return names_.size(); }
    size_t GroupOfRow(size_t row) const { return groupOfRow_[row]; }
    // The group of the rows with exactly that name (byte for byte), or kNoGroup.
    size_t Find(std::string_view name) const;

private:
    struct Slot {
        size_t hash = 0;
        size_t group = kNoGroup; // kNoGroup marks a free slot
    };

    // The slot that holds the name, or the free slot where it belongs.
    size_t SlotFor(std::string_view name, size_t hash) const;

    std::vector<Slot> slots_;             // size a power of two, at most half full
    std::vector<std::string_view> names_; // per group
    std::vector<size_t> groupOfRow_;
};

} // namespace quarix
