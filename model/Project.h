#pragma once

#include "model/AddedFolders.h"
#include "model/FileEntry.h"
#include "model/SetupRows.h"

namespace quarix {

// The project held in memory: the setup rows and the files, in display order. It has
// no file format of its own; it is saved as the generated script.
struct Project {
    SetupRows setup;
    FileEntries files;
    // What each folder held whose files were added whole; the script keeps it too.
    AddedFolders addedFolders;
};

} // namespace quarix
