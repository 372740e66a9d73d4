// The main window's handlers for the file list, its flag boxes and the license picker.
#include "ui/TForm1.h"

#include "model/ClearAll.h"
#include "ui/FileListModel.h"
#include "ui/FileListSort.h"
#include "ui/SetupRowsModel.h"
#include "ui/UserDialogs.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QTreeView>

#include <algorithm>

namespace quarix {

std::vector<int> TForm1::SelectedRows() const {
    std::vector<int> rows;
    const QModelIndexList selected = fileList_->selectionModel()->selectedRows();
    rows.reserve(static_cast<size_t>(selected.size()));
    for (const QModelIndex& index : selected) {
        rows.push_back(index.row());
    }
    // The selection comes in no promised order, and unique drops only neighbouring duplicates, so
    // sorting goes first. Rows 5, 2, 5 become 2, 5, and front() is then the topmost selected row.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void TForm1::AddPaths(const QStringList& paths) {
    std::vector<std::string> bytes;
    bytes.reserve(static_cast<size_t>(paths.size()));
    for (const QString& path : paths) {
        bytes.push_back(path.toLocal8Bit().toStdString());
    }
    fileModel_->AddFiles(bytes);
}

void TForm1::AddInstallFilesExecute() {
    AddPaths(dialogs_->ChooseFilesToAdd());
}

void TForm1::StDropFiles1DropFiles(const QStringList& paths) {
    AddPaths(paths);
}

void TForm1::RemoveInstallFilesExecute() {
    fileModel_->RemoveRows(SelectedRows());
    // Brings the flag boxes in line with whatever selection is left after the removal.
    FileListSelectItem();
}

void TForm1::FileListSelectItem() {
    const std::vector<int> rows = SelectedRows();
    const bool one = rows.size() == 1;
    checkBox1_->setEnabled(one);
    checkBox2_->setEnabled(one);
    // With no row or several, entry stays null and both boxes end up disabled and unchecked.
    // EntryAt is called only with a row that exists.
    const FileEntry* entry = one ? &fileModel_->EntryAt(rows.front()) : nullptr;
    checkBox1_->setChecked(entry != nullptr && entry->HasShortcut());
    checkBox2_->setChecked(entry != nullptr && entry->IsUninstalled());
}

void TForm1::CheckBox1Click(bool checked) {
    const std::vector<int> rows = SelectedRows();
    // The boxes are enabled only for a single selected row, so front() is that row; the test
    // covers an empty selection.
    if (!rows.empty()) {
        fileModel_->SetFlag(rows.front(), FileListModel::Shortcut, checked);
    }
}

void TForm1::CheckBox2Click(bool checked) {
    const std::vector<int> rows = SelectedRows();
    if (!rows.empty()) {
        fileModel_->SetFlag(rows.front(), FileListModel::Uninstall, checked);
    }
}

void TForm1::FileListColumnClick(int column) {
    // The next state follows from the last one and the clicked column, and is kept for the next
    // click. Its sign also sets the header's arrow: above zero is ascending.
    sortState_ = NextSortState(sortState_, column);
    fileModel_->Sort(sortState_);
    fileList_->header()->setSortIndicatorShown(true);
    fileList_->header()->setSortIndicator(column, sortState_ > 0 ? Qt::AscendingOrder
                                                                 : Qt::DescendingOrder);
}

void TForm1::SetupEditButtonClick() {
    const std::optional<QString> chosen = dialogs_->ChooseFileToOpen(OpenFilter::TextFiles);
    // No value means no file was chosen, and the setup row stays as it was.
    if (!chosen) {
        return;
    }
    const QByteArray path = chosen->toLocal8Bit();
    // The view points into path, so the byte array must live through the call. If no row has this
    // label, WriteByLabel appends one.
    setupModel_->WriteByLabel(kLicenseLabel,
                              std::string_view(path.constData(), static_cast<size_t>(path.size())));
}

} // namespace quarix
