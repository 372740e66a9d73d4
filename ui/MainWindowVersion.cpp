// The version commands: Copy version information and the About box.
#include "ui/MainWindow.h"

#include "ui/FileListModel.h"
#include "ui/FileNameText.h"
#include "ui/SetupGridView.h"
#include "ui/SetupRowsModel.h"
#include "ui/UserDialogs.h"
#include "versioninfo/CopyVersionInformation.h"
#include "versioninfo/FileVersionInfo.h"

#include <QDialog>

namespace quarix {

void MainWindow::CopyVersionInformation() {
    const std::vector<int> rows = SelectedRows();
    if (rows.empty()) {
        return;
    }
    const std::string path = fileModel_->EntryAt(rows.front()).path;
    const FileVersionInfo info(path);
    if (!HasVersionInformation(info)) {
        dialogs_->ShowWarning("Warning", FileNameText(path) + " has no version information");
        return;
    }
    // A value typed in the grid is taken first, so the reset below cannot lose it.
    setupGrid_->CommitPendingEdit();
    setupModel_->ChangeAll("Copy version information",
                           [&](SetupRows& setup) { quarix::CopyVersionInformation(info, setup); });
}

void MainWindow::ShowAboutBox() {
    if (aboutBox_ == nullptr && aboutBoxMaker_) {
        aboutBox_ = aboutBoxMaker_();
    }
    if (aboutBox_ != nullptr) {
        dialogs_->RunModal(*aboutBox_);
    }
}

} // namespace quarix
