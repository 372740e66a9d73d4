// The version commands: Copy version information and the About box.
#include "ui/MainWindow.h"

#include "ui/FileListModel.h"
#include "ui/SetupGridView.h"
#include "ui/SetupRowsModel.h"
#include "ui/UserDialogs.h"
#include "versioninfo/CopyVersionInformation.h"

#include <QDialog>

namespace quarix {

void MainWindow::CopyVersionInformation() {
    const std::vector<int> rows = SelectedRows();
    if (rows.empty()) {
        return;
    }
    const std::string path = fileModel_->EntryAt(rows.front()).path;
    // A value typed in the grid is taken first, so the reset below cannot lose it.
    setupGrid_->CommitPendingEdit();
    setupModel_->ResetWith([&] { quarix::CopyVersionInformation(path, project_.setup); });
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
