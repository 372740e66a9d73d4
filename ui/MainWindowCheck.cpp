// Action > Check Project, and selecting the row a problem names.
#include "ui/MainWindow.h"

#include "model/PathParts.h"
#include "script/ProjectCheck.h"
#include "ui/BackgroundWork.h"
#include "ui/CheckProjectDialog.h"
#include "ui/FileListModel.h"
#include "ui/SetupGridView.h"
#include "ui/SetupRowsModel.h"

#include <QItemSelectionModel>
#include <QTreeView>

namespace quarix {

// Runs the project check and leads from a problem it lists back to the setup value or file row
// concerned. ShowProjectCheck commits the edit in the setup grid, runs the check as long work and
// hands the result to a dialog that is made once and kept. A place chosen there comes back to
// SelectPlace, which looks it up in the project as it is now and does nothing if it is gone.
void MainWindow::ShowProjectCheck() {
    setupGrid_->CommitPendingEdit();
    // The connections are made only together with the dialog; made on each call, one click would
    // add the new files several times.
    if (checkDialog_ == nullptr) {
        checkDialog_ = new CheckProjectDialog(this);
        connect(checkDialog_, &CheckProjectDialog::PlaceChosen, this,
                [this](const ProblemPlace& place) { SelectPlace(place); });
        // Adds them as the Action menu does (one undo step); the open check then follows.
        connect(checkDialog_, &CheckProjectDialog::AddNewFilesChosen, this,
                &MainWindow::AddNewFiles);
    }
    std::vector<Problem> problems;
    const std::string scriptFolder = DirectoryPart(CompileTarget());
    if (!RunLongWork({QStringLiteral("Checking the project"), QStringLiteral("rows checked"),
                      project_.files.size()},
                     [&](WorkControl& control) {
                         problems =
                             quarix::CheckProject(project_, startup_, scriptFolder, &control);
                     })) {
        // The work did not run to its end: the list is dropped, and the dialog keeps what it
        // showed before.
        return;
    }
    checkDialog_->ShowProblems(std::move(problems));
    checkDialog_->show();
    checkDialog_->raise();
    checkDialog_->activateWindow();
}

void MainWindow::SelectPlace(const ProblemPlace& place) {
    if (place.kind == ProblemPlace::Kind::Setup) {
        const long long row = project_.setup.IndexOf(place.label);
        if (row < 0) {
            return;
        }
        const QModelIndex cell = setupModel_->index(static_cast<int>(row), SetupRowsModel::Value);
        setupGrid_->selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect);
        setupGrid_->scrollTo(cell);
        setupGrid_->setFocus();
        return;
    }
    if (place.row == ProblemPlace::kWholeList) {
        fileListView_->setFocus();
        return;
    }
    // The list may have changed since the check: the row is found again by its path.
    const FileEntries& files = project_.files;
    size_t row = place.row;
    // The remembered row is tried first, which also picks the right one of two rows with the same
    // path. If two rows above row 5 were removed, the path no longer matches there and the scan
    // finds it at row 3.
    if (row >= files.size() || files[row].path != place.path) {
        row = 0;
        while (row < files.size() && files[row].path != place.path) {
            ++row;
        }
        if (row == files.size()) {
            return;
        }
    }
    const QModelIndex index = fileModel_->index(static_cast<int>(row), FileListModel::Filename);
    fileListView_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                                QItemSelectionModel::Rows);
    fileListView_->scrollTo(index);
    fileListView_->setFocus();
}

} // namespace quarix
