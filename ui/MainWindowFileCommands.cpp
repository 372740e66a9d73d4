// The File menu: New, Open..., Save and Save as..., and the title that shows the
// script the project is bound to.
#include "ui/MainWindow.h"

#include "platform/FileIo.h"
#include "platform/PlatformError.h"
#include "script/Import.h"
#include "ui/UserDialogs.h"

#include <filesystem>

namespace quarix {

namespace {

std::string ToBytes(const QString& text) {
    return text.toLocal8Bit().toStdString();
}

// Only a plain file can hold a script. A device or a pipe picked in the dialog would
// be read without end, so it is refused like a file that cannot be opened.
void RefuseSpecialFile(const std::string& path) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        throw CannotOpenFile(path);
    }
}

} // namespace

void MainWindow::ShowScriptPathInTitle() {
    setWindowTitle("QUARIX - " +
                   QString::fromLocal8Bit(currentScriptPath_.data(),
                                          static_cast<qsizetype>(currentScriptPath_.size())));
}

void MainWindow::NewProject() {
    ResetProject();
    ClearSortMark();
    currentScriptPath_.clear();
    setWindowTitle("QUARIX");
}

void MainWindow::Open() {
    const std::optional<QString> chosen = dialogs_->ChooseFileToOpen(OpenFilter::NsisFiles);
    if (!chosen) {
        return;
    }
    const std::string path = ToBytes(*chosen);
    RefuseSpecialFile(path);
    scriptLines_.ReadFromFile(path);
    if (!IsCreatedByQuarix(scriptLines_) &&
        !dialogs_->AskYesNo("Warning", "This file is not created by QUARIX.\n"
                                       "Do you want to try to import it anyway ?")) {
        return;
    }
    currentScriptPath_ = path;
    ShowScriptPathInTitle();
    ImportScript();
    ClearSortMark();
}

void MainWindow::Save() {
    dialogs_->SetSaveFileName(QString::fromLocal8Bit(
        currentScriptPath_.data(), static_cast<qsizetype>(currentScriptPath_.size())));
    if (!RegularFileExists(currentScriptPath_)) {
        const std::optional<QString> chosen = dialogs_->ChooseFileToSave();
        if (!chosen) {
            return;
        }
        currentScriptPath_ = ToBytes(*chosen);
    }
    GenerateScript();
    scriptLines_.WriteToFile(currentScriptPath_);
    ShowScriptPathInTitle();
}

void MainWindow::SaveAs() {
    const std::optional<QString> chosen = dialogs_->ChooseFileToSave();
    if (!chosen) {
        return;
    }
    const std::string path = ToBytes(*chosen);
    GenerateScript();
    scriptLines_.WriteToFile(path);
    currentScriptPath_ = path;
    ShowScriptPathInTitle();
}

} // namespace quarix
