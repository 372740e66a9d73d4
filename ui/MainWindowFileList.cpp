// The main window's handlers for the file list, its flag boxes and the license picker.
#include "ui/MainWindow.h"

#include "model/ClearAll.h"
#include "model/PathParts.h"
#include "model/SetupLabels.h"
#include "ui/BackgroundWork.h"
#include "ui/FileListModel.h"
#include "ui/FileListSort.h"
#include "ui/LocalText.h"
#include "ui/SetupRowsModel.h"
#include "ui/UserDialogs.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QItemSelection>
#include <QTreeView>

#include <algorithm>

namespace quarix {

std::vector<int> MainWindow::SelectedRows() const {
    // Read by ranges: asking row by row whether it is selected takes time that grows
    // with the square of a scattered selection.
    std::vector<int> rows;
    for (const QItemSelectionRange& range : fileListView_->selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row) {
            rows.push_back(row);
        }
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

namespace {

// A box shows the flag of the selected rows: on, off, or partly checked when they differ.
// Clicking a partly checked box sets the flag on every selected row.
void ShowFlag(QCheckBox& box, bool enabled, size_t on, size_t rows) {
    box.setEnabled(enabled);
    const Qt::CheckState state = on == 0      ? Qt::Unchecked
                                 : on == rows ? Qt::Checked
                                              : Qt::PartiallyChecked;
    box.setTristate(state == Qt::PartiallyChecked);
    box.setCheckState(state);
}

} // namespace

void MainWindow::ShowSelectedFlags() {
    const std::vector<int> rows = SelectedRows();
    size_t shortcuts = 0;
    size_t uninstalled = 0;
    for (const int row : rows) {
        const FileEntry& entry = fileModel_->EntryAt(row);
        shortcuts += entry.HasShortcut() ? 1 : 0;
        uninstalled += entry.IsUninstalled() ? 1 : 0;
    }
    ShowFlag(*shortcutBox_, !rows.empty(), shortcuts, rows.size());
    ShowFlag(*uninstallBox_, !rows.empty(), uninstalled, rows.size());
}

void MainWindow::SetShortcutFlag(bool checked) {
    fileModel_->SetFlags(SelectedRows(), FileListModel::Shortcut, checked);
    ShowSelectedFlags();
}

void MainWindow::SetUninstallFlag(bool checked) {
    fileModel_->SetFlags(SelectedRows(), FileListModel::Uninstall, checked);
    ShowSelectedFlags();
}

void MainWindow::SortByColumn(int column) {
    if (busy_) {
        return;
    }
    const int sortState = NextSortState(sortState_, column);
    // Worked out beside the event loop, and shown in one step.
    std::vector<int> order;
    if (!RunLongWork({QStringLiteral("Sorting the file list"), {}, 0},
                     [&](WorkControl&) { order = SortedOrder(project_.files, sortState); })) {
        return;
    }
    sortState_ = sortState;
    fileModel_->ApplySortedOrder(std::move(order));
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
