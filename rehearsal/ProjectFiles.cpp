#include "rehearsal/ProjectFiles.h"

#include "model/PathParts.h"

namespace quarix {

std::string InstalledPath(const FileEntry& row) {
    const std::string name(FileNamePart(row.path));
    return row.folder.empty() ? name : row.folder + "\\" + name;
}

void AddProjectFiles(const FileEntries& rows, RehearsalOptions& options) {
    for (const FileEntry& row : rows) {
        options.productFiles.push_back(InstalledPath(row));
        if (!row.IsUninstalled()) {
            options.keptFiles.push_back(InstalledPath(row));
        }
    }
}

} // namespace quarix
