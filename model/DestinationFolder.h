#pragma once

#include <string>
#include <string_view>

namespace quarix {

// A destination folder below the install folder, as the file list and the script hold
// it: components joined with "\\", none empty, no "\\" at either end; empty for the
// install folder itself.
struct FolderCheck {
    std::string folder;  // the normalized folder; empty when refused
    std::string refusal; // empty when accepted, else one plain sentence saying why
};

// Reads a folder as a user types it: "/" separates like "\\", and empty components (a
// doubled or a trailing separator) go. Refuses what cannot lie below the install folder
// on Windows: an absolute path, a drive, "..", a character Windows forbids in names, a
// name that ends in a dot or a blank, and the names Windows reserves for devices.
FolderCheck NormalizeDestinationFolder(std::string_view typed);

// A character that a Windows file or folder name cannot hold: \ / : * ? " < > | and
// the control characters.
bool IsForbiddenInWindowsName(char c);

// Why Windows cannot hold a folder of this one name; empty when it can.
std::string FolderNameRefusal(std::string_view name);

// `folder` below `parent`; either may be empty (the install folder).
std::string JoinFolders(std::string_view parent, std::string_view folder);

} // namespace quarix
