// A folder added whole that holds files it did not hold then and the list does not:
// most often a new release added a file, and the installer would go without it.
#include "model/InstallerFileName.h"
#include "model/NewFolderFiles.h"
#include "model/PathParts.h"
#include "platform/FolderWalk.h"
#include "script/CheckContext.h"

#include <algorithm>

namespace quarix {

namespace {

// A message names at most this many of a folder's new files.
constexpr size_t kNamedFiles = 3;

bool IsScriptName(std::string_view path) {
    const std::string_view extension = ExtensionPart(path);
    return extension.size() == 4 && (extension[1] | 0x20) == 'n' && (extension[2] | 0x20) == 's' &&
           (extension[3] | 0x20) == 'i';
}

std::string Counted(size_t count) {
    return count == 1 ? std::string("a file") : std::to_string(count) + " files";
}

} // namespace

void CheckStaleFolders(CheckContext& context) {
    const Project& project = context.project;
    if (project.addedFolders.empty()) {
        return;
    }
    // The project's own files beside the script are never new: its scripts (the check
    // does not know which .nsi is the project's) and the installer it builds there.
    const std::string scriptFolder =
        context.ScriptFolder().empty() ? std::string(".") : context.ScriptFolder();
    const std::vector<std::string> installer{
        ChildPath(scriptFolder, InstallerFileName(project.setup))};
    std::vector<FolderWithNewFiles> folders =
        FindNewFolderFiles(project.files, project.addedFolders, context.ScriptFolder(), installer);
    for (FolderWithNewFiles& folder : folders) {
        std::erase_if(folder.newFiles, [&](const std::string& path) {
            return IsScriptName(path) && IsSameFile(DirectoryPart(path), scriptFolder);
        });
        const size_t count = folder.newFiles.size();
        if (count == 0) {
            continue;
        }
        std::string message = "The folder " + Quoted(folder.folder) + " holds " + Counted(count) +
                              " added since its files were: ";
        for (size_t i = 0; i < count && i < kNamedFiles; ++i) {
            message += (i == 0 ? "" : ", ") + Quoted(FileNamePart(folder.newFiles[i]));
        }
        if (count > kNamedFiles) {
            message += " and " + std::to_string(count - kNamedFiles) + " more";
        }
        message += ". Add " + std::string(count == 1 ? "it" : "them") +
                   " with Add New Files in the file list's menu, or quarix-cli add --update; a "
                   "row removed after that stays left out.";
        context.FileProblem(Severity::Warning, folder.firstRow, std::move(message));
    }
}

} // namespace quarix
