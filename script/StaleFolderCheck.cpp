// A folder added whole that holds files it did not hold then and the list does not:
// most often a new release added a file, and the installer would go without it.
#include "model/NewFolderFiles.h"
#include "script/CheckContext.h"

namespace quarix {

namespace {

// A message names at most this many of a folder's new files.
constexpr size_t kNamedFiles = 3;

std::string Counted(size_t count) {
    return count == 1 ? std::string("a file") : std::to_string(count) + " files";
}

} // namespace

void CheckStaleFolders(CheckContext& context) {
    for (const FolderWithNewFiles& folder :
         FindNewFilesOfProject(context.project, context.ScriptFolder())) {
        const size_t count = folder.newFiles.size();
        std::string message = "The folder " + Quoted(folder.folder) + " holds " + Counted(count) +
                              " added since its files were: ";
        for (size_t i = 0; i < count && i < kNamedFiles; ++i) {
            // A file of a subfolder is named by its path below the folder.
            const std::string_view path = folder.newFiles[i];
            message += (i == 0 ? "" : ", ") + Quoted(path.substr(folder.folder.size() + 1));
        }
        if (count > kNamedFiles) {
            message += " and " + std::to_string(count - kNamedFiles) + " more";
        }
        message += ". Add " + std::string(count == 1 ? "it" : "them") +
                   " with Add New Files (Action menu), or quarix-cli add --update; a row "
                   "removed after that stays left out.";
        context.FileProblem(Severity::Warning, folder.firstRow, std::move(message),
                            ProblemRemedy::AddNewFiles);
    }
}

} // namespace quarix
