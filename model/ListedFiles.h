#pragma once

#include "model/FileEntry.h"

#include <string>
#include <vector>

namespace quarix {

// A file about to be added that is left out, and why (one plain sentence).
struct LeftOutFile {
    std::string path;
    std::string reason;
};

inline constexpr std::string_view kAlreadyListed = "already listed";

// Keeps out of `added` what must not become a row: a file whose name Windows cannot hold
// (see AddedFileRefusal), and a file that `files` already lists for the same folder or
// that comes twice in `added` (the reason kAlreadyListed). The rest keep their order.
// Returns what was left out, in the order of `added`. Linear in both lists' sizes.
std::vector<LeftOutFile> KeepAddableEntries(const FileEntries& files, FileEntries& added);

} // namespace quarix
