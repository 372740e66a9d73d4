#pragma once

#include "model/WindowsNameRules.h"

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
// name that ends in a dot or a blank, and the names Windows reserves for devices (see
// FolderNameRefusal). A leading "$INSTDIR\\" is how NSIS scripts say "below the install
// folder", so it is dropped: "$INSTDIR\\bin" is "bin", "$INSTDIR" alone the install folder.
FolderCheck NormalizeDestinationFolder(std::string_view typed);

// `folder` below `parent`; either may be empty (the install folder).
std::string JoinFolders(std::string_view parent, std::string_view folder);

} // namespace quarix
