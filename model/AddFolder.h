#pragma once

#include "model/FileEntry.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quarix {

// A subfolder left out, with everything below it, because Windows cannot hold its name.
struct RefusedFolder {
    std::string path;
    std::string refusal; // one sentence saying why
};

struct AddFolderResult {
    size_t added = 0;
    // Folders that could not be read, and links that lead nowhere, by path: the files
    // below them are missing from the list.
    std::vector<std::string> unreadableFolders;
    std::vector<RefusedFolder> refusedFolders;
};

// Appends every regular file below the folder (its contents, not the folder itself) in
// the walk's order (see WalkFolder), with the default flags. A file's destination is
// `destination` (a normalized destination folder) joined with its folder below
// `folderPath`: `dist/app.exe` goes to `destination`, `dist/platforms/qwindows.dll` to
// `destination\platforms`. Unreadable parts are passed over and named in the result.
AddFolderResult AddFolderToList(FileEntries& files, const std::string& folderPath,
                                std::string_view destination = {});

} // namespace quarix
