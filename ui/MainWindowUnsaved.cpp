// Unsaved changes: the mark in the title, the question before they are thrown away,
// File > Quit, and the question before closing stops a running compile.
#include "ui/MainWindow.h"

#include "platform/FileIo.h"
#include "ui/ErrorBox.h"
#include "ui/FileNameText.h"
#include "ui/Launcher.h"
#include "ui/LocalText.h"
#include "ui/ModifiedState.h"
#include "ui/SetupGridView.h"
#include "ui/UserDialogs.h"

#include <QCloseEvent>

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

void MainWindow::BindToSavedFile(const std::string& path) {
    currentScriptPath_ = path;
    boundToForeignScript_ = false;
    modified_->Set(false);
    ShowTitle();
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
    if (!boundToForeignScript_ || !RegularFileExists(currentScriptPath_)) {
        return true;
    }
    // The import kept only what Quarix understands of someone else's script.
    return dialogs_->AskYesNo("Warning",
                              FileNameText(currentScriptPath_) +
                                  " was not created by QUARIX.\n"
                                  "Its content will be replaced by the generated "
                                  "script.\nDo you want to save it anyway?",
                              QuestionIcon::Warning);
}

void MainWindow::Quit() {
    close();
}

void MainWindow::closeEvent(QCloseEvent* event) {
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
        event->accept();
    } else {
        event->ignore();
    }
}

} // namespace quarix
