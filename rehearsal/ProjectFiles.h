#pragma once

#include "model/FileEntry.h"
#include "rehearsal/Rehearsal.h"

#include <string>

namespace quarix {

// A row's place below the install folder, as Windows names it: "conf\\app.ini".
std::string InstalledPath(const FileEntry& row);

// What a project's rows tell the rehearsal of its installer: every row is one of the
// product's files, and a row that is not removed at uninstall is kept by design.
void AddProjectFiles(const FileEntries& rows, RehearsalOptions& options);

} // namespace quarix
