// The main window's handlers for folders in the file list: adding a folder's contents,
// by the add-folder dialog or by a drop, the option to follow links then, and the
// editing and refusals of the Folder cell.
#include "ui/MainWindow.h"

#include "model/AddFolder.h"
#include "model/DestinationFolder.h"
#include "model/ListedFiles.h"
#include "platform/FolderWalk.h"
#include "ui/BackgroundWork.h"
#include "ui/FileListModel.h"
#include "ui/FolderCellDelegate.h"
#include "ui/FolderReport.h"
#include "ui/LocalText.h"
#include "ui/UserDialogs.h"
#include "ui/UserSettings.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QTreeView>

namespace quarix {

namespace {

constexpr auto kWarningCaption = "Warning";
const QString kFollowLinksKey = QStringLiteral("FollowLinksWhenAddingFolders");

// The folder's own name, which its files go into when the user chooses so; empty for a
// root, whose files go into the install folder.
QString FolderName(const QString& path) {
    return QFileInfo(QDir::cleanPath(QDir::fromNativeSeparators(path))).fileName();
}

} // namespace

void MainWindow::BuildFolderEditing() {
    fileListView_->setItemDelegateForColumn(
        FileListModel::Folder, new FolderCellDelegate(fileListView_, FileListModel::Folder));

    followLinks_ = new QAction("Follow links when adding folders", this);
    followLinks_->setObjectName("FollowLinks");
    followLinks_->setCheckable(true);
    followLinks_->setChecked(UserSettings().value(kFollowLinksKey, false).toBool());
    connect(followLinks_, &QAction::toggled, this,
            [](bool checked) { UserSettings().setValue(kFollowLinksKey, checked); });
    fileListMenu_->addSeparator();
    fileListMenu_->addAction(followLinks_);
}

void MainWindow::AddInstallFolder() {
    const std::optional<QString> chosen = dialogs_->ChooseFolderToAdd();
    if (chosen) {
        AddFilesAndFolders({*chosen}, true);
    }
}

void MainWindow::AddFilesAndFolders(const QStringList& paths, bool onlyFolders) {
    if (busy_) {
        return; // a drop while long work holds the project
    }
    // Which paths are folders is known first, so that the question where their files go
    // comes before anything is added, and Cancel adds nothing.
    std::vector<bool> isFolder;
    isFolder.reserve(static_cast<size_t>(paths.size()));
    QStringList folderNames;
    for (const QString& path : paths) {
        isFolder.push_back(onlyFolders || IsFolder(ToLocalBytes(path)));
        if (isFolder.back()) {
            folderNames.append(FolderName(path));
        }
    }
    FolderDestination destination = FolderDestination::InstallFolder;
    if (!folderNames.isEmpty()) {
        const std::optional<FolderDestination> chosen =
            dialogs_->ChooseFolderDestination(folderNames);
        if (!chosen) {
            return;
        }
        destination = *chosen;
    }

    AddFolderOptions options;
    options.followLinks = followLinks_->isChecked();
    options.leftOut = ProjectOwnFiles(project_, CompileTarget());
    AddedFolders record; // what the folders added hold
    options.record = &record;
    FolderReport report;
    FileEntries added; // every new row, in the order given, added as one insertion
    std::vector<LeftOutFile> leftOut;
    // The walks and the sorting out happen beside the event loop; the rows are added in
    // one step at the end, so Cancel leaves the list as it was.
    const auto findRows = [&](WorkControl& control) {
        options.control = &control;
        for (qsizetype i = 0; i < paths.size() && !control.StopAsked(); ++i) {
            const QString& path = paths[i];
            if (!isFolder[static_cast<size_t>(i)]) {
                added.push_back(NewFileEntry(ToLocalBytes(path)));
                continue;
            }
            std::string folder;
            if (destination == FolderDestination::FolderOfItsName) {
                FolderCheck check = NormalizeDestinationFolder(ToLocalBytes(FolderName(path)));
                if (!check.refusal.empty()) {
                    report.Refuse(path, FromLocalBytes(check.refusal));
                    continue;
                }
                folder = std::move(check.folder);
            }
            options.destination = folder;
            const AddFolderResult result = AddFolderToList(added, ToLocalBytes(path), options);
            report.Take(result);
        }
        if (!control.StopAsked()) {
            leftOut = KeepAddableEntries(project_.files, added);
        }
    };
    if (!RunLongWork({QStringLiteral("Adding files"), QStringLiteral("files found")}, findRows)) {
        return;
    }
    AddEntriesAndRecord(std::move(added), record);
    report.Take(leftOut);
    if (!report.IsEmpty()) {
        dialogs_->ShowWarning(kWarningCaption, report.Text());
    }
}

void MainWindow::ShowFolderRefusal(int row, const QString& typed, const QString& message) {
    dialogs_->ShowWarning(kWarningCaption, message);
    if (row >= fileModel_->rowCount()) {
        return;
    }
    const QModelIndex cell = fileModel_->index(row, FileListModel::Folder);
    fileListView_->edit(cell);
    // The editor starts with the folder the row keeps; the refused text replaces it.
    if (auto* editor = qobject_cast<QLineEdit*>(fileListView_->indexWidget(cell))) {
        editor->setText(typed);
    }
}

} // namespace quarix
