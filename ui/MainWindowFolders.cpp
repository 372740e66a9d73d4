// The main window's handlers for adding to the file list: files, and a folder's contents,
// by the add dialogs or by a drop, with what was left out; and the refusals of the Folder
// cell.
#include "ui/MainWindow.h"

#include "model/AddFolder.h"
#include "model/ListedFiles.h"
#include "platform/FolderWalk.h"
#include "ui/FileListModel.h"
#include "ui/LocalText.h"
#include "ui/UserDialogs.h"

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

    void Take(std::vector<LeftOutFile>& leftOut) {
        for (LeftOutFile& file : leftOut) {
            QStringList& list = file.reason == kAlreadyListed ? listed_ : refusedFiles_;
            list.append(file.reason == kAlreadyListed
                            ? FromLocalBytes(file.path)
                            : FromLocalBytes(file.path) + ": " + FromLocalBytes(file.reason));
        }
    }

    bool IsEmpty() const {
        return unreadable_.isEmpty() && refused_.isEmpty() && refusedFiles_.isEmpty() &&
               listed_.isEmpty();
    }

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
        if (!refusedFiles_.isEmpty()) {
            parts.append("These files were not added, since Windows cannot hold their names:\n" +
                         Listed(refusedFiles_));
        }
        if (!listed_.isEmpty()) {
            parts.append("These files are already listed for their folder, so they were not "
                         "added again:\n" +
                         Listed(listed_));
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
    QStringList refusedFiles_;
    QStringList listed_;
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
    FileEntries added; // every new row, in the order given, added as one insertion
    for (const QString& path : paths) {
        std::string bytes = ToLocalBytes(path);
        if (!onlyFolders && !IsFolder(bytes)) {
            added.push_back(NewFileEntry(std::move(bytes)));
            continue;
        }
        AddFolderResult result = AddFolderToList(added, bytes);
        report.Take(result);
    }
    std::vector<LeftOutFile> leftOut = KeepAddableEntries(project_.files, added);
    fileModel_->AddEntries(std::move(added));
    report.Take(leftOut);
    if (!report.IsEmpty()) {
        dialogs_->ShowWarning(kWarningCaption, report.Text());
    }
}

void MainWindow::ShowFolderRefusal(const QString& message) {
    dialogs_->ShowWarning(kWarningCaption, message);
}

} // namespace quarix
