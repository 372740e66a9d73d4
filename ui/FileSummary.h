#pragma once

#include "model/FileEntry.h"

#include <QString>

#include <cstdint>
#include <string>
#include <unordered_map>

namespace quarix {

// What the status bar says of the file list: how many files, in how many install
// folders, and how large they are together. The size of each listed file is read from
// the disk once and remembered, so counting again after a change reads only new files.
class FileSummary {
public:
    struct Counts {
        size_t files = 0;
        size_t folders = 0;
        std::uint64_t bytes = 0;
        size_t missing = 0; // listed files that are not there (no size)
    };

    Counts Count(const FileEntries& files);
    // Forgets the remembered sizes: the files may have changed since (a new project).
    void Forget() { sizes_.clear(); }

    // "3 files in 2 folders, 1.2 MB" ("1 file in 1 folder, ...", "No files"), with the
    // files that were not found.
    static QString Text(const Counts& counts);

private:
    std::unordered_map<std::string, std::int64_t> sizes_; // -1: not found
};

} // namespace quarix
