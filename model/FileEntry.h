#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quarix {

inline constexpr std::string_view kYes = "yes";
inline constexpr std::string_view kNo = "no";

// One file to install: its path as given, the two flags, each held as text, and the
// folder below the install folder it goes to. A flag counts as set only when its text
// is exactly "yes".
struct FileEntry {
    std::string path;
    std::string shortcut = std::string(kNo);
    std::string uninstall = std::string(kNo);
    // Components joined with "\", none empty, no "\" at either end; empty for the
    // install folder itself. Kept valid by NormalizeDestinationFolder.
    std::string folder = {};

    bool HasShortcut() const { return shortcut == kYes; }
    bool IsUninstalled() const { return uninstall == kYes; }
    friend bool operator==(const FileEntry&, const FileEntry&) = default;
};

using FileEntries = std::vector<FileEntry>;

// The entry a path gets when it is added: a shortcut for ".exe", ".doc" and ".txt",
// kept at uninstall for ".ini", in any letter case.
FileEntry NewFileEntry(std::string path);

// Appends one entry per path, in order, with the default flags, for the install folder.
void AddFilesToList(FileEntries& files, const std::vector<std::string>& paths);

} // namespace quarix
