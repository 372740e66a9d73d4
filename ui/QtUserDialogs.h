#pragma once

#include "ui/UserDialogs.h"

#include <QString>

#include <memory>

class QFileDialog;
class QWidget;

namespace quarix {

// The real dialogs. A file dialog is made when it is opened, not before: making one
// looks up dozens of themed icons, which would slow every start. Each of the three
// remembers the folder and filter last used in it, and each opening starts with no
// file preselected, so a large earlier selection never comes back. The save dialog
// also keeps the name last chosen or set, which "Save as..." proposes again.
class QtUserDialogs : public UserDialogs {
public:
    explicit QtUserDialogs(QWidget* parent);
    ~QtUserDialogs() override;

    QStringList ChooseFilesToAdd() override;
    std::optional<QString> ChooseFolderToAdd() override;
    std::optional<FolderDestination>
    ChooseFolderDestination(const QStringList& folderNames) override;
    std::optional<QString> ChooseFileToOpen(OpenFilter filter) override;
    void SetSaveFileName(const QString& path) override;
    std::optional<QString> ChooseFileToSave() override;
    bool AskYesNo(const QString& caption, const QString& text, QuestionIcon icon) override;
    SaveChoice AskSaveChanges(const QString& text) override;
    ChangedFileChoice AskChangedFile(const QString& text) override;
    void ShowWarning(const QString& caption, const QString& text) override;
    void ShowError(const QString& text) override;
    std::optional<SigningSettings> EditSigningSettings(const SigningSettings& current) override;
    std::optional<QString> AskPassword(const QString& text) override;
    void RunModal(QDialog& dialog) override;

    // What one kind of file dialog remembers between openings.
    // The folder is kept in the user's settings under `key`, for the next run too.
    struct Memory {
        QString directory;
        QString nameFilter;
        QString key;
    };

    // Each file dialog as its next opening shows it, and what an opening leaves
    // behind; public so that tests can check them without showing a dialog.
    std::unique_ptr<QFileDialog> MakeAddFilesDialog() const;
    std::unique_ptr<QFileDialog> MakeOpenDialog(OpenFilter filter) const;
    std::unique_ptr<QFileDialog> MakeSaveDialog() const;
    void Remember(const QFileDialog& dialog, Memory& memory) const;
    // Runs the dialog and remembers its folder and filter; the first path chosen, as the
    // dialog names it, or nothing when it was cancelled.
    std::optional<QString> FirstChosen(QFileDialog& dialog, Memory& memory) const;
    Memory& AddFilesMemory() { return addFiles_; }

private:
    QWidget* parent_;
    Memory addFiles_;
    Memory addFolder_;
    Memory open_;
    Memory save_;
    QString saveName_;
};

} // namespace quarix
