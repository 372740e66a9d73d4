// The main window's handlers for the file list, its flag boxes and the license picker.
#include "ui/MainWindow.h"

#include "model/ClearAll.h"
#include "model/PathParts.h"
#include "model/SetupLabels.h"
#include "ui/FileListModel.h"
#include "ui/FileListSort.h"
#include "ui/LocalText.h"
#include "ui/SetupRowsModel.h"
#include "ui/UserDialogs.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QTreeView>

#include <algorithm>

namespace quarix {

std::vector<int> MainWindow::SelectedRows() const {
    std::vector<int> rows;
    const QModelIndexList selected = fileListView_->selectionModel()->selectedRows();
    rows.reserve(static_cast<size_t>(selected.size()));
    for (const QModelIndex& index : selected) {
        rows.push_back(index.row());
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

// Chosen or dropped paths become rows (see AddFilesAndFolders): a file as it is, a
// folder by its contents.
void MainWindow::AddPaths(const QStringList& paths) {
    AddFilesAndFolders(paths, false);
}

void MainWindow::AddInstallFiles() {
    AddPaths(dialogs_->ChooseFilesToAdd());
}

void MainWindow::AddDroppedPaths(const QStringList& paths) {
    AddPaths(paths);
}

void MainWindow::RemoveInstallFiles() {
    fileModel_->RemoveRows(SelectedRows());
    ShowSelectedFlags();
}

void MainWindow::ShowSelectedFlags() {
    const std::vector<int> rows = SelectedRows();
    const bool one = rows.size() == 1;
    shortcutBox_->setEnabled(one);
    uninstallBox_->setEnabled(one);
    const FileEntry* entry = one ? &fileModel_->EntryAt(rows.front()) : nullptr;
    shortcutBox_->setChecked(entry != nullptr && entry->HasShortcut());
    uninstallBox_->setChecked(entry != nullptr && entry->IsUninstalled());
}

void MainWindow::SetShortcutFlag(bool checked) {
    const std::vector<int> rows = SelectedRows();
    if (!rows.empty()) {
        fileModel_->SetFlag(rows.front(), FileListModel::Shortcut, checked);
    }
}

void MainWindow::SetUninstallFlag(bool checked) {
    const std::vector<int> rows = SelectedRows();
    if (!rows.empty()) {
        fileModel_->SetFlag(rows.front(), FileListModel::Uninstall, checked);
    }
}

void MainWindow::SortByColumn(int column) {
    sortState_ = NextSortState(sortState_, column);
    fileModel_->Sort(sortState_);
    fileListView_->header()->setSortIndicatorShown(true);
    fileListView_->header()->setSortIndicator(column, sortState_ > 0 ? Qt::AscendingOrder
                                                                     : Qt::DescendingOrder);
}

void MainWindow::ClearSortMark() {
    fileListView_->header()->setSortIndicatorShown(false);
}

void MainWindow::PickSetupFile(int row) {
    const std::string label = project_.setup.LabelAt(static_cast<size_t>(row));
    if (label != kCustomCodeLabel) {
        const std::optional<std::string> chosen = ChooseFileToOpen(OpenFilter::TextFiles);
        if (chosen) {
            setupModel_->WriteByLabel(kLicenseLabel, *chosen);
        }
        return;
    }
    const std::optional<std::string> chosen = ChooseFileToOpen(OpenFilter::AllFiles);
    if (chosen) {
        // makensis includes a relative path from the script's folder: the project and its
        // custom code move together.
        setupModel_->WriteByLabel(kCustomCodeLabel,
                                  PathBelowFolder(*chosen, DirectoryPart(currentScriptPath_)));
    }
}

} // namespace quarix
