#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quarix {

inline constexpr std::string_view kYes = "yes";
inline constexpr std::string_view kNo = "no";

// One file to install: its path as given, and the two flags, each held as text. A
// flag counts as set only when its text is exactly "yes".
struct FileEntry {
    std::string path;
    std::string shortcut = std::string(kNo);
    std::string uninstall = std::string(kNo);

    bool HasShortcut() const { return shortcut == kYes; }
    bool IsUninstalled() const { return uninstall == kYes; }
    friend bool operator==(const FileEntry&, const FileEntry&) = default;
};

using FileEntries = std::vector<FileEntry>;

// The entry a path gets when it is added: a shortcut for ".exe", ".doc" and ".txt",
// kept at uninstall for ".ini" (letter case counts).
FileEntry NewFileEntry(std::string path);

// Appends one entry per path, in order, with the default flags.
void AddFilesToList(FileEntries& files, const std::vector<std::string>& paths);

} // namespace quarix
