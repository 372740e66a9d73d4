// The main window's handlers for folders in the file list: adding a folder's contents,
// by the add-folder dialog or by a drop, and the refusals of the Folder cell.
#include "ui/MainWindow.h"

#include "model/AddFolder.h"
#include "platform/FolderWalk.h"
#include "ui/FileListModel.h"
#include "ui/LocalText.h"
#include "ui/UserDialogs.h"

#include <QLineEdit>
#include <QTreeView>

namespace quarix {

namespace {

constexpr auto kWarningCaption = "Warning";
// A report names at most this many folders, so that its box fits on the screen.
constexpr size_t kMostNamed = 12;

// What a run of folder adds could not add, told in one message at the end.
class FolderReport {
public:
    void Take(AddFolderResult& result) {
        for (std::string& path : result.unreadableFolders) {
            unreadable_.append(FromLocalBytes(path));
        }
        for (const RefusedFolder& folder : result.refusedFolders) {
            refused_.append(FromLocalBytes(folder.path) + ": " + FromLocalBytes(folder.refusal));
        }
    }

    bool IsEmpty() const { return unreadable_.isEmpty() && refused_.isEmpty(); }

    QString Text() const {
        QStringList parts;
        if (!unreadable_.isEmpty()) {
            parts.append("These folders or links could not be read, so the files in them were "
                         "not added:\n" +
                         Listed(unreadable_));
        }
        if (!refused_.isEmpty()) {
            parts.append("These folders were left out with the files in them, since Windows "
                         "cannot hold their names:\n" +
                         Listed(refused_));
        }
        return parts.join("\n\n");
    }

private:
    static QString Listed(const QStringList& lines) {
        QString text = lines.mid(0, static_cast<qsizetype>(kMostNamed)).join('\n');
        if (static_cast<size_t>(lines.size()) > kMostNamed) {
            text += QString("\n... and %1 more.")
                        .arg(lines.size() - static_cast<qsizetype>(kMostNamed));
        }
        return text;
    }

    QStringList unreadable_;
    QStringList refused_;
};

} // namespace

void MainWindow::AddInstallFolder() {
    const std::optional<QString> chosen = dialogs_->ChooseFolderToAdd();
    if (chosen) {
        AddFilesAndFolders({*chosen}, true);
    }
}

void MainWindow::AddFilesAndFolders(const QStringList& paths, bool onlyFolders) {
    FolderReport report;
    QStringList files; // a run of plain paths, added as one insertion
    for (const QString& path : paths) {
        const std::string bytes = ToLocalBytes(path);
        if (!onlyFolders && !IsFolder(bytes)) {
            files.append(path);
            continue;
        }
        AddPaths(files);
        files.clear();
        FileEntries entries;
        AddFolderResult result = AddFolderToList(entries, bytes);
        fileModel_->AddEntries(std::move(entries));
        report.Take(result);
    }
    AddPaths(files);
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
