/*
 * Asks the user through Qt's modal dialogs and hands back plain values, with an empty result or a
 * Cancel value when a choice is cancelled. File choices follow one path: the dialog is built from
 * its Memory, exec runs it, Remember stores the folder and filter back, and the chosen path leaves
 * with native separators. The constructor fills each Memory's key and folder from the user's
 * settings, and Remember needs that key to save the folder for the next run.
 */
#include "ui/QtUserDialogs.h"

#include "ui/ErrorBox.h"
#include "ui/SigningDialog.h"
#include "ui/UserSettings.h"

#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <utility>

namespace quarix {

namespace {

const QStringList kAddInstallFilters{"Executables (*.exe)", "All files (*)"};
// MakeOpenDialog picks by position: the value of OpenFilter minus 1, so 1 is the NSIS entry and 3
// is all files. Reordering this list changes which filter a command opens with.
const QStringList kOpenFilters{"NSIS files (*.nsi)", "Text files (*.txt)", "All files (*)"};
const QStringList kSaveFilters{"NSIS files (*.nsi)", "All files (*)"};

std::unique_ptr<QFileDialog> MakeDialog(QWidget* parent, const char* name,
                                        const QStringList& filters,
                                        const QtUserDialogs::Memory& memory) {
    auto dialog = std::make_unique<QFileDialog>(parent);
    dialog->setObjectName(name);
    dialog->setNameFilters(filters);
    dialog->setOption(QFileDialog::ReadOnly, false);
    // An empty memory leaves the dialog on Qt's own starting folder and the first filter.
    if (!memory.directory.isEmpty()) {
        dialog->setDirectory(memory.directory);
    }
    if (!memory.nameFilter.isEmpty()) {
        dialog->selectNameFilter(memory.nameFilter);
    }
    return dialog;
}

// Paths as the system spells them, so that they reach the script unchanged.
QString NativePath(const QString& path) {
    // On Windows "C:/a/b.txt" becomes "C:\a\b.txt"; where the separator is already a slash nothing
    // changes.
    return QDir::toNativeSeparators(path);
}

} // namespace

QtUserDialogs::QtUserDialogs(QWidget* parent) : parent_(parent) {
    addFiles_.nameFilter = kAddInstallFilters.at(1); // "All files" at first
    const QSettings settings = UserSettings();
    // Each entry points at the member itself, so what the loop sets stays after it. Only folders
    // are restored; the filters start anew with each run.
    for (auto [memory, key] :
         {std::pair{&addFiles_, "AddFiles"}, std::pair{&addFolder_, "AddFolder"},
          std::pair{&open_, "Open"}, std::pair{&save_, "Save"}}) {
        // Set even when no folder is stored yet, such as "FileDialogs/Open" on a first run,
        // because Remember saves nothing for an empty key.
        memory->key = QStringLiteral("FileDialogs/") + key;
        const QString folder = settings.value(memory->key).toString();
        // A folder removed since is forgotten: the dialog then opens where it would.
        if (!folder.isEmpty() && QFileInfo(folder).isDir()) {
            memory->directory = folder;
        }
    }
}

QtUserDialogs::~QtUserDialogs() = default;

void QtUserDialogs::Remember(const QFileDialog& dialog, Memory& memory) const {
    memory.directory = dialog.directory().absolutePath();
    memory.nameFilter = dialog.selectedNameFilter();
    if (!memory.key.isEmpty()) {
        UserSettings().setValue(memory.key, memory.directory);
    }
}

std::optional<QString> QtUserDialogs::FirstChosen(QFileDialog& dialog, Memory& memory) const {
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // Remembered before the answer is looked at, so a folder the user browsed to is kept even
    // after Cancel.
    Remember(dialog, memory);
    if (!accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst();
}

std::unique_ptr<QFileDialog> QtUserDialogs::MakeAddFilesDialog() const {
    auto dialog = MakeDialog(parent_, "AddInstallDialog", kAddInstallFilters, addFiles_);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    return dialog;
}

std::unique_ptr<QFileDialog> QtUserDialogs::MakeOpenDialog(OpenFilter filter) const {
    auto dialog = MakeDialog(parent_, "OpenDialog", kOpenFilters, open_);
    // The dialog does not insist that the chosen file exists: the commands report it.
    // Nor does it add an extension: the window adds one only to a name that names no
    // file (WithDefaultExtension), so "LICENSE" stays "LICENSE".
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::AnyFile);
    // The filter asked for replaces the one MakeDialog restored, so from open_ only the folder
    // carries over.
    dialog->selectNameFilter(kOpenFilters.at(static_cast<int>(filter) - 1));
    return dialog;
}

std::unique_ptr<QFileDialog> QtUserDialogs::MakeSaveDialog() const {
    auto dialog = MakeDialog(parent_, "SaveDialog", kSaveFilters, save_);
    // Replacing an existing file is confirmed, as every save dialog does; the name
    // gets its extension from the window, like the open dialog's.
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    if (!saveName_.isEmpty()) {
        // A full path also moves the dialog to that file's folder, over the one remembered in
        // save_.
        dialog->selectFile(saveName_);
    }
    return dialog;
}

QStringList QtUserDialogs::ChooseFilesToAdd() {
    const std::unique_ptr<QFileDialog> dialog = MakeAddFilesDialog();
    const bool accepted = dialog->exec() == QDialog::Accepted;
    Remember(*dialog, addFiles_);
    if (!accepted) {
        return {};
    }
    QStringList paths;
    for (const QString& path : dialog->selectedFiles()) {
        paths.append(NativePath(path));
    }
    return paths;
}

std::optional<QString> QtUserDialogs::ChooseFolderToAdd() {
    const auto dialog = MakeDialog(parent_, "AddFolderDialog", {}, addFolder_);
    dialog->setFileMode(QFileDialog::Directory);
    // Qt honours ShowDirsOnly only in Directory mode, so the two settings belong together.
    dialog->setOption(QFileDialog::ShowDirsOnly, true);
    const std::optional<QString> chosen = FirstChosen(*dialog, addFolder_);
    return chosen ? std::optional(NativePath(*chosen)) : std::nullopt;
}

// The install folder is the default button, so Enter adds as Quarix always has.
std::optional<FolderDestination>
QtUserDialogs::ChooseFolderDestination(const QStringList& folderNames) {
    // The single name is read only when there is exactly one; any other count, zero included,
    // takes the plural texts.
    const bool one = folderNames.size() == 1;
    const QString text =
        one ? QString("Where should the files of the folder \"%1\" go?").arg(folderNames.front())
            : QString("Where should the files of the %1 folders go?").arg(folderNames.size());
    QMessageBox box(QMessageBox::Question, "Add folder", text, QMessageBox::Cancel, parent_);
    QPushButton* intoInstallFolder =
        box.addButton("Into the installation folder", QMessageBox::AcceptRole);
    QPushButton* intoItsName =
        box.addButton(one ? QString("Into a folder \"%1\"").arg(folderNames.front())
                          : QString("Each into a folder of its name"),
                      QMessageBox::AcceptRole);
    box.setDefaultButton(intoInstallFolder);
    box.setEscapeButton(QMessageBox::Cancel);
    box.exec();
    // The buttons are compared because exec gives no standard button value for ones added by text.
    // Cancel, Escape or closing the box matches neither and ends in the empty result.
    if (box.clickedButton() == intoInstallFolder) {
        return FolderDestination::InstallFolder;
    }
    if (box.clickedButton() == intoItsName) {
        return FolderDestination::FolderOfItsName;
    }
    return std::nullopt;
}

std::optional<QString> QtUserDialogs::ChooseFileToOpen(OpenFilter filter) {
    const std::unique_ptr<QFileDialog> dialog = MakeOpenDialog(filter);
    const std::optional<QString> chosen = FirstChosen(*dialog, open_);
    return chosen ? std::optional(NativePath(*chosen)) : std::nullopt;
}

void QtUserDialogs::SetSaveFileName(const QString& path) {
    saveName_ = path;
}

std::optional<QString> QtUserDialogs::ChooseFileToSave() {
    const std::unique_ptr<QFileDialog> dialog = MakeSaveDialog();
    const std::optional<QString> chosen = FirstChosen(*dialog, save_);
    if (!chosen) {
        return std::nullopt;
    }
    // Kept in the dialog's own spelling, since selectFile gets it at the next opening; only the
    // returned path is converted. A cancelled dialog leaves the earlier name in place.
    saveName_ = *chosen;
    return NativePath(saveName_);
}

bool QtUserDialogs::AskYesNo(const QString& caption, const QString& text, QuestionIcon icon) {
    QMessageBox box(icon == QuestionIcon::Warning ? QMessageBox::Warning : QMessageBox::NoIcon,
                    caption, text, QMessageBox::Yes | QMessageBox::No, parent_);
    // Only Yes counts as agreement: No, Escape and closing the box all give false.
    return box.exec() == QMessageBox::Yes;
}

SaveChoice QtUserDialogs::AskSaveChanges(const QString& text) {
    QMessageBox box(QMessageBox::Warning, kApplicationTitle, text,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent_);
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save:
        return SaveChoice::Save;
    case QMessageBox::Discard:
        return SaveChoice::Discard;
    default:
        return SaveChoice::Cancel;
    }
}

ChangedFileChoice QtUserDialogs::AskChangedFile(const QString& text) {
    QMessageBox box(QMessageBox::Warning, kApplicationTitle, text, QMessageBox::NoButton, parent_);
    QPushButton* reload = box.addButton("&Reload", QMessageBox::AcceptRole);
    QPushButton* saveOver = box.addButton("&Save over it", QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    // Enter and Escape both land on Cancel, so a hasty key neither reloads nor overwrites the
    // file; the other two need a deliberate choice.
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == reload) {
        return ChangedFileChoice::Reload;
    }
    return box.clickedButton() == saveOver ? ChangedFileChoice::SaveOver
                                           : ChangedFileChoice::Cancel;
}

void QtUserDialogs::ShowWarning(const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Ok, parent_);
    box.exec();
}

void QtUserDialogs::ShowError(const QString& text) {
    ShowApplicationError(parent_, text);
}

std::optional<SigningSettings> QtUserDialogs::EditSigningSettings(const SigningSettings& current) {
    // The dialog starts from the settings passed in, and the caller gets a result only on
    // acceptance, so an empty one means keep what there was.
    SigningDialog dialog(current, parent_);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.Settings();
}

std::optional<QString> QtUserDialogs::AskPassword(const QString& text) {
    bool accepted = false;
    const QString password = QInputDialog::getText(parent_, QStringLiteral("Signing"), text,
                                                   QLineEdit::Password, {}, &accepted);
    // getText returns an empty string on Cancel too, so the flag is what tells a cancelled
    // question from an empty password that was confirmed.
    if (!accepted) {
        return std::nullopt;
    }
    return password;
}

void QtUserDialogs::RunModal(QDialog& dialog) {
    // Blocks until the dialog closes; the result code is dropped, so a caller that needs the
    // outcome has to ask the dialog.
    dialog.exec();
}

} // namespace quarix
