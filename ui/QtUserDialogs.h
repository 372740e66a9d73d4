#pragma once

#include "ui/UserDialogs.h"

class QFileDialog;
class QWidget;

namespace quarix {

// The real dialogs. The three file dialogs are made once and live as long as their
// parent window, so each keeps the folder, file name and filter last used in it.
class QtUserDialogs : public UserDialogs {
public:
    explicit QtUserDialogs(QWidget* parent);

    QStringList ChooseFilesToAdd() override;
    std::optional<QString> ChooseFileToOpen(OpenFilter filter) override;
    void SetSaveFileName(const QString& path) override;
    std::optional<QString> ChooseFileToSave() override;
    bool AskYesNo(const QString& caption, const QString& text) override;
    void ShowWarning(const QString& caption, const QString& text) override;
    void ShowError(const QString& text) override;
    void RunModal(QDialog& dialog) override;

private:
    QWidget* parent_;
    QFileDialog* addInstallDialog_;
    QFileDialog* openDialog_;
    QFileDialog* saveDialog_;
};

} // namespace quarix
