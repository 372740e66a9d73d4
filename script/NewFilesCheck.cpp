// A folder the rows' files come from that holds files the list does not: most often a
// new release added a file, and the installer would go without it.
#include "model/NewFolderFiles.h"
#include "model/PathParts.h"
#include "model/SetupLabels.h"
#include "platform/FolderWalk.h"
#include "script/CheckContext.h"

#include <algorithm>

namespace quarix {

namespace {

// A message names at most this many of a folder's new files.
constexpr size_t kNamedFiles = 3;

// The project's own files beside the script are not new files: its scripts (the check
// does not know which .nsi is the project's) and the installer it builds there.
bool IsOwnFile(const std::string& path, const std::string& scriptFolder) {
    const std::string_view extension = ExtensionPart(path);
    if (extension.size() != 4 || (extension[1] | 0x20) != 'n' || (extension[2] | 0x20) != 's' ||
        (extension[3] | 0x20) != 'i') {
        return false;
    }
    return IsSameFile(DirectoryPart(path), scriptFolder.empty() ? "." : scriptFolder);
}

} // namespace

void CheckNewFolderFiles(CheckContext& context) {
    const std::string& scriptFolder = context.ScriptFolder();
    const std::string installer =
        ChildPath(scriptFolder.empty() ? "." : scriptFolder,
                  context.project.setup.Read(kAppNameLabel) +
                      context.project.setup.Read(kAppVersionLabel) + ".exe");
    std::vector<FolderWithNewFiles> folders =
        FindNewFolderFiles(context.project.files, scriptFolder, {installer});
    for (FolderWithNewFiles& folder : folders) {
        std::erase_if(folder.newFiles,
                      [&](const std::string& path) { return IsOwnFile(path, scriptFolder); });
        const size_t count = folder.newFiles.size();
        if (count == 0) {
            continue;
        }
        std::string message =
            "The folder " + Quoted(folder.folder) + " of row " +
            std::to_string(folder.firstRow + 1) + " holds " +
            (count == 1 ? std::string("a file") : std::to_string(count) + " files") +
            " the list does not: ";
        for (size_t i = 0; i < count && i < kNamedFiles; ++i) {
            message += (i == 0 ? "" : ", ") + Quoted(FileNamePart(folder.newFiles[i]));
        }
        if (count > kNamedFiles) {
            message += " and " + std::to_string(count - kNamedFiles) + " more";
        }
        message += ". Add " + std::string(count == 1 ? "it" : "them") +
                   " (Add New Files, or quarix-cli add --update), or leave " +
                   (count == 1 ? "it" : "them") + " out if the installer is to go without.";
        context.ListProblem(Severity::Warning, std::move(message));
    }
}

} // namespace quarix
