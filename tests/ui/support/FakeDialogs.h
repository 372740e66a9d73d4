#pragma once

#include "ui/UserDialogs.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <optional>
#include <vector>

namespace quarix::testing {

// Scripted answers for the window's dialogs. Each question takes the next answer of
// its queue; a question without an answer left is noted in `unexpected` and answered
// as cancelled, so a test sees it instead of a modal dialog.
class FakeDialogs : public UserDialogs {
public:
    struct Message {
        QString caption;
        QString text;
        QuestionIcon icon = QuestionIcon::None; // of a question
    };

    std::deque<QStringList> addAnswers;
    std::deque<std::optional<QString>> folderAnswers;
    std::deque<std::optional<QString>> openAnswers;
    std::deque<std::optional<QString>> saveAnswers;
    std::deque<bool> yesNoAnswers;
    std::deque<SaveChoice> saveChangesAnswers;
    std::deque<ChangedFileChoice> changedFileAnswers;
    // Without an answer the files go into the install folder, as a user pressing Enter
    // chooses; the question is noted all the same.
    std::deque<std::optional<FolderDestination>> destinationAnswers;

    std::deque<std::optional<SigningSettings>> signingAnswers;
    std::deque<std::optional<QString>> passwordAnswers;

    std::vector<OpenFilter> openFilters;    // the filter each open dialog started with
    std::vector<QString> saveNamesProposed; // the name each save dialog showed
    std::vector<Message> questions;
    std::vector<QString> saveChangesQuestions;
    std::vector<QString> changedFileQuestions;
    std::vector<QStringList> destinationQuestions; // the folder names of each question
    std::vector<SigningSettings> signingShown;     // what each signing dialog started with
    std::vector<QString> passwordQuestions;
    std::vector<Message> warnings;
    std::vector<QString> errors;
    int modalRuns = 0;
    QStringList unexpected;

    QStringList ChooseFilesToAdd() override;
    std::optional<QString> ChooseFolderToAdd() override {
        return NextFileAnswer(folderAnswers, "add-folder dialog");
    }
    std::optional<FolderDestination>
    ChooseFolderDestination(const QStringList& folderNames) override;
    std::optional<QString> ChooseFileToOpen(OpenFilter filter) override;
    void SetSaveFileName(const QString& path) override { saveName_ = path; }
    std::optional<QString> ChooseFileToSave() override;
    bool AskYesNo(const QString& caption, const QString& text, QuestionIcon icon) override;
    SaveChoice AskSaveChanges(const QString& text) override;
    ChangedFileChoice AskChangedFile(const QString& text) override;
    void ShowWarning(const QString& caption, const QString& text) override;
    void ShowError(const QString& text) override { errors.push_back(text); }
    std::optional<SigningSettings> EditSigningSettings(const SigningSettings& current) override;
    std::optional<QString> AskPassword(const QString& text) override;
    void RunModal(QDialog& dialog) override;

private:
    // The next scripted answer of a file dialog; cancelled when the script has none.
    std::optional<QString> NextFileAnswer(std::deque<std::optional<QString>>& answers,
                                          const QString& dialog);

    QString saveName_;
};

} // namespace quarix::testing
