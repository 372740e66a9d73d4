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
// A report names at most this many folders, so that its box fits on the screen.
constexpr size_t kMostNamed = 12;
const QString kFollowLinksKey = QStringLiteral("FollowLinksWhenAddingFolders");

QStringList LocalPaths(const std::vector<std::string>& paths) {
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(paths.size()));
    for (const std::string& path : paths) {
        texts.append(FromLocalBytes(path));
    }
    return texts;
}

// What a run of folder adds could not add, or passed over, told in one message at the end.
class FolderReport {
public:
    void Take(const AddFolderResult& result) {
        unreadable_ += LocalPaths(result.unreadableFolders);
        for (const RefusedFolder& folder : result.refusedFolders) {
            Refuse(FromLocalBytes(folder.path), FromLocalBytes(folder.refusal));
        }
        empty_ += LocalPaths(result.emptyFolders);
        special_ += LocalPaths(result.specialFiles);
        linksNotFollowed_ += LocalPaths(result.linksNotFollowed);
        ownFiles_ += LocalPaths(result.ownFiles);
    }

    void Refuse(const QString& path, const QString& refusal) {
        refused_.append(path + ": " + refusal);
    }

    void Take(std::vector<LeftOutFile>& leftOut) {
        for (LeftOutFile& file : leftOut) {
            QStringList& list = file.reason == kAlreadyListed ? listed_ : refusedFiles_;
            list.append(file.reason == kAlreadyListed
                            ? FromLocalBytes(file.path)
                            : FromLocalBytes(file.path) + ": " + FromLocalBytes(file.reason));
        }
    }

    bool IsEmpty() const { return Parts().isEmpty(); }
    QString Text() const { return Parts().join("\n\n"); }

private:
    QStringList Parts() const {
        QStringList parts;
        Add(parts, unreadable_,
            "These folders or links could not be read, so the files in them were not added:");
        Add(parts, refused_,
            "These folders were left out with the files in them, since Windows cannot hold "
            "their names:");
        Add(parts, refusedFiles_,
            "These files were not added, since Windows cannot hold their names:");
        Add(parts, listed_,
            "These files are already listed for their folder, so they were not added again:");
        Add(parts, empty_, "These folders hold no files, so nothing of them was added:");
        if (!special_.isEmpty()) {
            Add(parts, special_,
                QString("%1 special %2 skipped (devices, pipes, sockets, or files of /proc or "
                        "/sys):")
                    .arg(special_.size())
                    .arg(special_.size() == 1 ? "file was" : "files were"));
        }
        Add(parts, linksNotFollowed_,
            "These links lead to folders outside the added folder and were not followed "
            "(\"Follow links when adding folders\" in the file list's menu follows them):");
        Add(parts, ownFiles_, "The project's own script and installer are never added:");
        return parts;
    }

    static void Add(QStringList& parts, const QStringList& lines, const QString& heading) {
        if (lines.isEmpty()) {
            return;
        }
        QString text = heading + '\n' + lines.mid(0, static_cast<qsizetype>(kMostNamed)).join('\n');
        if (static_cast<size_t>(lines.size()) > kMostNamed) {
            text += QString("\n... and %1 more.")
                        .arg(lines.size() - static_cast<qsizetype>(kMostNamed));
        }
        parts.append(text);
    }

    QStringList unreadable_;
    QStringList refused_;
    QStringList empty_;
    QStringList special_;
    QStringList linksNotFollowed_;
    QStringList ownFiles_;
    QStringList refusedFiles_;
    QStringList listed_;
};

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
