/*
 * Appends installed paths to the options' two lists without clearing them, so a second call adds
 * the rows again.
 */
#include "rehearsal/ProjectFiles.h"

#include "model/MainProgram.h"

namespace quarix {

void AddProjectFiles(const FileEntries& rows, RehearsalOptions& options) {
    for (const FileEntry& row : rows) {
        options.productFiles.push_back(InstalledPathOf(row));
        if (!row.IsUninstalled()) {
            options.keptFiles.push_back(InstalledPathOf(row));
        }
    }
}

} // namespace quarix
