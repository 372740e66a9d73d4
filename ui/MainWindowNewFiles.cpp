// Files a folder added whole has gained since: adding them (Add New Files), and keeping
// the record of what each folder held as one undo step with the rows it came with.
#include "ui/MainWindow.h"

#include "model/ListedFiles.h"
#include "model/NewFolderFiles.h"
#include "model/PathParts.h"
#include "ui/ChangeCommand.h"
#include "ui/CheckProjectDialog.h"
#include "ui/FileListModel.h"
#include "ui/FolderReport.h"
#include "ui/LocalText.h"

#include <QUndoStack>

#include <memory>

namespace quarix {

void MainWindow::AddEntriesAndRecord(FileEntries added, const AddedFolders& record) {
    AddedFoldersChange change = JoinChange(project_.addedFolders, record);
    if (change.IsEmpty()) {
        fileModel_->AddEntries(std::move(added));
        return;
    }
    const size_t count = added.size();
    undoStack_->beginMacro(count == 0   ? QString("Add folder")
                           : count == 1 ? QString("Add file")
                                        : QString("Add %1 files").arg(count));
    fileModel_->AddEntries(std::move(added));
    auto shared = std::make_shared<const AddedFoldersChange>(std::move(change));
    RecordChange(
        undoStack_, {}, [this, shared] { MakeChange(project_.addedFolders, *shared); },
        [this, shared] { TakeBackChange(project_.addedFolders, *shared); });
    undoStack_->endMacro();
}

void MainWindow::AddNewFiles() {
    const std::vector<FolderWithNewFiles> folders =
        FindNewFilesOfProject(project_, DirectoryPart(CompileTarget()));
    if (folders.empty()) {
        dialogs_->ShowWarning(
            "Add New Files",
            "No folder added whole holds files it did not hold then. (A folder of a project "
            "saved by an earlier Quarix has no record of its files: add it again, or run "
            "quarix-cli add --update, to start one.)");
        return;
    }
    FileEntries added;
    AddNewFolderFiles(added, folders);
    // A name Windows cannot hold is not added, as by Add folder; it stays new, and the
    // check keeps naming it until the file is renamed or removed.
    const std::vector<LeftOutFile> refused = KeepAddableEntries(project_.files, added);
    AddedFolders record;
    for (const FileEntry& entry : added) {
        RecordFile(record, entry.path);
    }
    AddEntriesAndRecord(std::move(added), record);
    if (!refused.empty()) {
        FolderReport report;
        for (const LeftOutFile& file : refused) {
            report.RefuseFile(FromLocalBytes(file.path), FromLocalBytes(file.reason));
        }
        dialogs_->ShowWarning("Warning", report.Text());
    }
    // An open check shows the project as it is now.
    if (checkDialog_ != nullptr && checkDialog_->isVisible()) {
        ShowProjectCheck();
    }
}

} // namespace quarix
