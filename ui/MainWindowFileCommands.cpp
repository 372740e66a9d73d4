// The File menu: New, Open..., Open Recent, Save and Save as..., and the names typed in
// its file dialogs.
#include "ui/MainWindow.h"

#include "platform/FileIo.h"
#include "platform/FileLock.h"
#include "platform/FileProbe.h"
#include "platform/PlatformError.h"
#include "script/Generator.h"
#include "script/HandEdits.h"
#include "script/Import.h"
#include "script/ScriptDamage.h"
#include "ui/BackgroundWork.h"
#include "ui/DefaultExtension.h"
#include "ui/ErrorBox.h"
#include "ui/FileNameText.h"
#include "ui/LocalText.h"
#include "ui/ModifiedState.h"
#include "ui/RecentFilesMenu.h"
#include "ui/SetupGridView.h"
#include "ui/UserDialogs.h"

#include <QFileInfo>

#include <filesystem>

namespace quarix {

namespace {

constexpr std::string_view kScriptExtension = "nsi";

// Only a plain file can hold a script. A device or a pipe picked in the dialog would
// be read without end, so it is refused like a file that cannot be opened.
void RefuseSpecialFile(const std::string& path) {
    const FileState state = ProbeFile(path);
    if (state == FileState::Folder || state == FileState::NotRegular) {
        throw CannotOpenFile(path);
    }
}

} // namespace

std::optional<std::string> MainWindow::ChooseFileToOpen(OpenFilter filter) {
    const std::optional<QString> chosen = dialogs_->ChooseFileToOpen(filter);
    if (!chosen) {
        return std::nullopt;
    }
    return WithDefaultExtension(ToLocalBytes(*chosen), kScriptExtension);
}

std::optional<std::string> MainWindow::ChooseFileToSave() {
    const std::optional<QString> chosen = dialogs_->ChooseFileToSave();
    if (!chosen) {
        return std::nullopt;
    }
    const std::string typed = ToLocalBytes(*chosen);
    const std::string path = WithDefaultExtension(typed, kScriptExtension);
    if (path == typed) {
        return path; // an existing file was confirmed by the dialog
    }
    // The dialog knew only the name as typed: the file it stands for is confirmed here.
    dialogs_->SetSaveFileName(FromLocalBytes(path));
    std::error_code ec;
    if (std::filesystem::exists(NativePath(path), ec) &&
        !dialogs_->AskYesNo("Warning",
                            FileNameText(path) + " already exists.\nDo you want to replace it?",
                            QuestionIcon::Warning)) {
        return std::nullopt;
    }
    return path;
}

void MainWindow::NewProject() {
    if (!ConfirmUnsavedChanges()) {
        return;
    }
    ResetProject();
    ClearSortMark();
    BindToSavedFile({}); // a new project has no file yet
}

void MainWindow::Open() {
    if (!ConfirmUnsavedChanges()) {
        return;
    }
    const std::optional<std::string> chosen = ChooseFileToOpen(OpenFilter::NsisFiles);
    if (!chosen) {
        return;
    }
    OpenPath(*chosen);
}

void MainWindow::OpenFile(const QString& path) {
    RunHandler(*dialogs_, [&] {
        if (ConfirmUnsavedChanges()) {
            OpenPath(ToLocalBytes(path));
        }
    });
}

void MainWindow::OpenRecent(const QString& path) {
    if (!QFileInfo::exists(path)) {
        recentMenu_->Remove(path);
        dialogs_->ShowWarning("Warning", path + " no longer exists.\n"
                                                "It has been removed from the recent files.");
        return;
    }
    if (ConfirmUnsavedChanges()) {
        OpenPath(ToLocalBytes(path));
    }
}

void MainWindow::OpenPath(const std::string& path) {
    RefuseSpecialFile(path);
    // Read under the lock, so that a write under way is not read half done, and stamped
    // with the same bytes.
    FileLock lock = LockFileForWriting(path);
    ScriptLines lines;
    const bool wholeText = lines.ReadFromFile(path);
    // Damage is refused before anything changes: a save would make the loss permanent.
    if (const std::optional<ScriptDamage> damage = FindScriptDamage(lines)) {
        dialogs_->ShowError(ErrorBoxText(ScriptDamageText(path, *damage)));
        return;
    }
    const FileStamp stamp = ReadFileStamp(path);
    lock = FileLock();
    scriptLines_ = std::move(lines);
    if (!wholeText) {
        // A later save would make the cut permanent: say so before it can happen.
        dialogs_->ShowWarning("Warning", FileNameText(path) +
                                             " holds NUL bytes.\nThe text after the first "
                                             "one is ignored.");
    }
    if (scriptLines_.Count() == 0) {
        dialogs_->ShowWarning("Warning",
                              FileNameText(path) + " is empty and is not a QUARIX script.");
        return;
    }
    const bool createdByQuarix = IsCreatedByQuarix(scriptLines_);
    if (!createdByQuarix && !dialogs_->AskYesNo("Warning",
                                                "This file is not created by QUARIX.\n"
                                                "Do you want to try to import it anyway ?",
                                                QuestionIcon::None)) {
        return;
    }
    currentScriptPath_ = path;
    boundToForeignScript_ = !createdByQuarix;
    boundFileStamp_ = stamp;
    noticedFileStamp_ = stamp;
    ShowTitle();
    recentMenu_->Add(FromLocalBytes(path));
    ImportScript();
    ClearSortMark();
    MarkUnmodified();
    // Lines edited by hand would be lost on the next save without a word: said now, and
    // asked about again before that save.
    if (boundHandEdits_) {
        dialogs_->ShowWarning("Warning", HandEditsNotice());
    }
}

std::string MainWindow::FolderOfBoundFile() const {
    return currentScriptPath_.empty()
               ? std::string()
               : ToLocalBytes(QFileInfo(FromLocalBytes(currentScriptPath_)).absolutePath());
}

QString MainWindow::HandEditsNotice() const {
    return FromLocalBytes(
               HandEditsText(ToLocalBytes(FileNameText(currentScriptPath_)), *boundHandEdits_)) +
           ".\nSaving replaces them. Move them into a custom code file to keep them.";
}

void MainWindow::Save() {
    dialogs_->SetSaveFileName(FromLocalBytes(currentScriptPath_));
    // The project stays bound to its file until the new one is written: a failed
    // save must not send the next save or compile somewhere else.
    std::string path = currentScriptPath_;
    if (RegularFileExists(path)) {
        if (!ConfirmReplacingBoundFile()) {
            return;
        }
    } else {
        const std::optional<std::string> chosen = ChooseFileToSave();
        if (!chosen) {
            return;
        }
        path = *chosen;
    }
    WriteAndBind(path);
}

void MainWindow::SaveAs() {
    const std::optional<std::string> chosen = ChooseFileToSave();
    if (!chosen) {
        return;
    }
    // The dialog confirmed replacing a file; the bound one may hold text Quarix did not
    // write, which it cannot know.
    if (*chosen == currentScriptPath_ && !ConfirmReplacingScriptText()) {
        return;
    }
    WriteAndBind(*chosen);
}

void MainWindow::WriteAndBind(const std::string& path) {
    const bool bound = !currentScriptPath_.empty() && path == currentScriptPath_;
    FileStamp stamp;
    for (;;) {
        if (bound && !ConfirmOverwritingChangedFile()) {
            return;
        }
        // Another writer (quarix-cli) waits while the text is written; one that got in
        // while the question was open is asked about again.
        const FileLock lock = LockFileForWriting(path);
        // The script is made and written beside the event loop, and the file read back
        // for its stamp. Cancel stops it before the file is touched; once the writing
        // has begun it goes to its end.
        setupGrid_->CommitPendingEdit();
        bool changedMeanwhile = false;
        std::optional<FileStamp> written;
        RunLongWork({QStringLiteral("Saving"), {}, 0}, [&](WorkControl& control) {
            if (bound && ChangedSince(boundFileStamp_, ReadFileStamp(path))) {
                changedMeanwhile = true;
                return;
            }
            CreateScript(project_, startup_, scriptLines_);
            if (!control.StopAsked()) {
                scriptLines_.WriteToFile(path, kUnfinishedMarkerLine);
                written = ReadFileStamp(path);
            }
        });
        if (changedMeanwhile) {
            continue;
        }
        if (!written) {
            return;
        }
        stamp = *written;
        break;
    }
    BindToSavedFile(path, stamp);
    recentMenu_->Add(FromLocalBytes(path));
}

} // namespace quarix
