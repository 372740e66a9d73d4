#include "ui/QtUserDialogs.h"

#include "ui/ErrorBox.h"

#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

namespace quarix {

namespace {

const QStringList kAddInstallFilters{"Executables (*.exe)", "All files (*)"};
const QStringList kOpenFilters{"NSIS files (*.nsi)", "Text files (*.txt)", "All files (*)"};
const QStringList kSaveFilters{"NSIS files (*.nsi)", "All files (*)"};

QFileDialog* MakeDialog(QWidget* parent, const char* name, const QStringList& filters) {
    auto* dialog = new QFileDialog(parent);
    dialog->setObjectName(name);
    dialog->setNameFilters(filters);
    dialog->setOption(QFileDialog::ReadOnly, false);
    return dialog;
}

// Paths as the system spells them, so that they reach the script unchanged.
QString NativePath(const QString& path) {
    return QDir::toNativeSeparators(path);
}

std::optional<QString> FirstChosen(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return NativePath(dialog.selectedFiles().constFirst());
}

} // namespace

QtUserDialogs::QtUserDialogs(QWidget* parent)
    : parent_(parent),
      addInstallDialog_(MakeDialog(parent, "AddInstallDialog", kAddInstallFilters)),
      openDialog_(MakeDialog(parent, "OpenDialog", kOpenFilters)),
      saveDialog_(MakeDialog(parent, "SaveDialog", kSaveFilters)) {
    addInstallDialog_->setFileMode(QFileDialog::ExistingFiles);
    addInstallDialog_->selectNameFilter(kAddInstallFilters.at(1));

    // Neither dialog insists that the chosen file exists: the commands report it.
    openDialog_->setAcceptMode(QFileDialog::AcceptOpen);
    openDialog_->setFileMode(QFileDialog::AnyFile);
    openDialog_->setDefaultSuffix("nsi");

    saveDialog_->setAcceptMode(QFileDialog::AcceptSave);
    saveDialog_->setFileMode(QFileDialog::AnyFile);
    saveDialog_->setDefaultSuffix("nsi");
    saveDialog_->setOption(QFileDialog::DontConfirmOverwrite, true);
}

QStringList QtUserDialogs::ChooseFilesToAdd() {
    if (addInstallDialog_->exec() != QDialog::Accepted) {
        return {};
    }
    QStringList paths;
    for (const QString& path : addInstallDialog_->selectedFiles()) {
        paths.append(NativePath(path));
    }
    return paths;
}

std::optional<QString> QtUserDialogs::ChooseFileToOpen(OpenFilter filter) {
    openDialog_->selectNameFilter(kOpenFilters.at(static_cast<int>(filter) - 1));
    return FirstChosen(*openDialog_);
}

void QtUserDialogs::SetSaveFileName(const QString& path) {
    saveDialog_->selectFile(path);
}

std::optional<QString> QtUserDialogs::ChooseFileToSave() {
    return FirstChosen(*saveDialog_);
}

bool QtUserDialogs::AskYesNo(const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Yes | QMessageBox::No,
                    parent_);
    return box.exec() == QMessageBox::Yes;
}

void QtUserDialogs::ShowWarning(const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Ok, parent_);
    box.exec();
}

void QtUserDialogs::ShowError(const QString& text) {
    ShowApplicationError(parent_, text);
}

void QtUserDialogs::RunModal(QDialog& dialog) {
    dialog.exec();
}

} // namespace quarix
