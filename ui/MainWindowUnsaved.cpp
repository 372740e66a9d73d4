// Unsaved changes: the mark in the title, the question before they are thrown away,
// File > Quit, and the question before closing stops a running compile.
#include "ui/MainWindow.h"

#include "platform/FileIo.h"
#include "ui/BackgroundWork.h"
#include "ui/ErrorBox.h"
#include "ui/FileNameText.h"
#include "ui/Launcher.h"
#include "ui/LocalText.h"
#include "ui/ModifiedState.h"
#include "ui/SetupGridView.h"
#include "ui/UserDialogs.h"

#include <QCloseEvent>
#include <QEvent>
#include <QUndoStack>

namespace quarix {

bool MainWindow::IsModified() const {
    return modified_->IsModified();
}

void MainWindow::ShowTitle() {
    QString title = "QUARIX";
    if (!currentScriptPath_.empty()) {
        title += " - " + FromLocalBytes(currentScriptPath_);
    }
    if (modified_->IsModified()) {
        title += '*';
    }
    setWindowTitle(title);
}

void MainWindow::MarkUnmodified() {
    undoStack_->setClean();
    modified_->Set(false);
}

void MainWindow::BindToSavedFile(const std::string& path, std::optional<FileStamp> stamp) {
    currentScriptPath_ = path;
    boundToForeignScript_ = false;
    boundHandEdits_.reset();
    boundDroppedLines_.reset();
    if (stamp) {
        boundFileStamp_ = *stamp;
        noticedFileStamp_ = *stamp;
    } else {
        RememberFileStamp();
    }
    MarkUnmodified();
    ShowTitle();
}

void MainWindow::RememberFileStamp() {
    boundFileStamp_ = currentScriptPath_.empty() ? FileStamp{} : ReadFileStamp(currentScriptPath_);
    noticedFileStamp_ = boundFileStamp_;
}

bool MainWindow::ConfirmOverwritingChangedFile() {
    // A large script is read whole for its stamp: beside the event loop.
    FileStamp onDisk;
    if (!RunLongWork({QStringLiteral("Saving"), {}, 0},
                     [&](WorkControl&) { onDisk = ReadFileStamp(currentScriptPath_); })) {
        return false;
    }
    if (!ChangedSince(boundFileStamp_, onDisk)) {
        return true;
    }
    noticedFileStamp_ = onDisk;
    const QString text = FileNameText(currentScriptPath_) +
                         " was changed by another program since it was opened.\n"
                         "Reload it and lose the changes made here, or save over it and lose "
                         "the other program's changes?";
    switch (dialogs_->AskChangedFile(text)) {
    case ChangedFileChoice::Reload:
        OpenPath(currentScriptPath_);
        return false;
    case ChangedFileChoice::SaveOver:
        boundFileStamp_ = onDisk;
        return true;
    case ChangedFileChoice::Cancel:
        break;
    }
    return false;
}

void MainWindow::OfferReloadOfChangedFile() {
    if (askingAboutChangedFile_ || currentScriptPath_.empty() || !boundFileStamp_.exists ||
        modified_->IsModified()) {
        return;
    }
    const FileStamp onDisk = ReadFileStamp(currentScriptPath_);
    if (!ChangedSince(boundFileStamp_, onDisk) || onDisk.SameContent(noticedFileStamp_)) {
        return;
    }
    // Asked once for each change: closing the question activates the window again.
    noticedFileStamp_ = onDisk;
    askingAboutChangedFile_ = true;
    const bool reload =
        dialogs_->AskYesNo("Warning",
                           FileNameText(currentScriptPath_) +
                               " was changed by another program.\nDo you want to reload it?",
                           QuestionIcon::Warning);
    askingAboutChangedFile_ = false;
    if (reload) {
        OpenPath(currentScriptPath_);
    }
}

bool MainWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && !busy_) {
        RunHandler(*dialogs_, [this] { OfferReloadOfChangedFile(); });
    }
    return QMainWindow::event(event);
}

bool MainWindow::ConfirmUnsavedChanges() {
    // A value still in its editor is a change too.
    setupGrid_->CommitPendingEdit();
    if (!modified_->IsModified()) {
        return true;
    }
    const QString name =
        currentScriptPath_.empty() ? "the new project" : FileNameText(currentScriptPath_);
    switch (dialogs_->AskSaveChanges("Save changes to " + name + "?")) {
    case SaveChoice::Save:
        // A cancelled dialog or a declined replace leaves the changes unsaved.
        Save();
        return !modified_->IsModified();
    case SaveChoice::Discard:
        return true;
    case SaveChoice::Cancel:
        break;
    }
    return false;
}

bool MainWindow::ConfirmReplacingBoundFile() {
    return ConfirmOverwritingChangedFile() && ConfirmReplacingScriptText();
}

bool MainWindow::ConfirmReplacingScriptText() {
    if ((!boundToForeignScript_ && !boundHandEdits_) || !RegularFileExists(currentScriptPath_)) {
        return true;
    }
    if (boundHandEdits_) {
        return dialogs_->AskYesNo("Warning", HandEditsNotice() + "\nDo you want to save it anyway?",
                                  QuestionIcon::Warning);
    }
    // The import kept only what Quarix understands of someone else's script: the rest is
    // named before it goes.
    const QString dropped =
        boundDroppedLines_
            ? ", without " + FromLocalBytes(DroppedLinesText(*boundDroppedLines_)) + "."
            : QString(".");
    return dialogs_->AskYesNo("Warning",
                              FileNameText(currentScriptPath_) +
                                  " was not created by QUARIX.\n"
                                  "Its content will be replaced by the generated script" +
                                  dropped + "\nDo you want to save it anyway?",
                              QuestionIcon::Warning);
}

void MainWindow::Quit() {
    close();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (busy_) {
        event->ignore(); // long work holds the project; Cancel ends it first
        return;
    }
    bool confirmed = false;
    RunHandler(*dialogs_, [&] {
        // The compiles this window started end with it, so makensis would stop half way;
        // that is worth a question even when nothing is unsaved.
        const bool compileMayStop =
            !launcher_->AnyCompileRunning() ||
            dialogs_->AskYesNo("Warning",
                               "A compile is still running.\nClosing QUARIX stops it. Do you "
                               "want to close anyway?",
                               QuestionIcon::Warning);
        confirmed = compileMayStop && ConfirmUnsavedChanges();
    });
    if (confirmed) {
        SaveLayout();
        event->accept();
    } else {
        event->ignore();
    }
}

} // namespace quarix
