/*
 * Each question takes the front answer of its own queue and removes it, so a test must fill the
 * queues, in the order of the questions, before it sets off the action that asks. Questions that
 * carry text or settings are recorded before the queue is looked at, which keeps them visible to
 * the test even when no answer is left. Going without an answer gives the most cautious result and
 * a note in `unexpected`, apart from the folder destination, which has a default of its own.
 */
#include "tests/ui/support/FakeDialogs.h"

#include <QDialog>

namespace quarix::testing {

// With the queue {"a", nullopt}, the first call gives "a" and the second a scripted cancel, which
// is not noted. A third call finds the queue empty, notes the dialog's name and cancels as well.
std::optional<QString> FakeDialogs::NextFileAnswer(std::deque<std::optional<QString>>& answers,
                                                   const QString& dialog) {
    if (answers.empty()) {
        unexpected.append(dialog);
        return std::nullopt;
    }
    // Unwrapped before returning: copying the optional trips a false
    // maybe-uninitialized warning of GCC 12 in optimised builds.
    const bool chosen = answers.front().has_value();
    // A cancelled answer also becomes an empty string here, so `chosen` is what tells it from an
    // empty string that was scripted. The copy has to be made before pop_front destroys the
    // element.
    const QString answer = answers.front().value_or(QString());
    answers.pop_front();
    return chosen ? std::optional<QString>(answer) : std::nullopt;
}

QStringList FakeDialogs::ChooseFilesToAdd() {
    // An empty list stands for cancelling, so scripting one gives the same result as an empty
    // queue but leaves no note in `unexpected`.
    if (addAnswers.empty()) {
        unexpected.append("add-files dialog");
        return {};
    }
    QStringList answer = addAnswers.front();
    addAnswers.pop_front();
    return answer;
}

std::optional<FolderDestination>
FakeDialogs::ChooseFolderDestination(const QStringList& folderNames) {
    destinationQuestions.push_back(folderNames);
    // To have this question cancelled, a test must script a nullopt; an empty queue means the
    // default and is not an unexpected question.
    if (destinationAnswers.empty()) {
        return FolderDestination::InstallFolder;
    }
    const bool chosen = destinationAnswers.front().has_value();
    const FolderDestination answer =
        destinationAnswers.front().value_or(FolderDestination::InstallFolder);
    destinationAnswers.pop_front();
    return chosen ? std::optional(answer) : std::nullopt;
}

std::optional<QString> FakeDialogs::ChooseFileToOpen(OpenFilter filter) {
    openFilters.push_back(filter);
    return NextFileAnswer(openAnswers, "open dialog");
}

std::optional<QString> FakeDialogs::ChooseFileToSave() {
    // The name is recorded before the answer can change it. After SetSaveFileName("a") and the
    // answer "b", this call records "a" and the next one "b"; a cancelled dialog leaves the name
    // as it was.
    saveNamesProposed.push_back(saveName_);
    std::optional<QString> answer = NextFileAnswer(saveAnswers, "save dialog");
    // Like the real dialog, it keeps the name last chosen in it.
    if (answer.has_value()) {
        saveName_ = answer.value();
    }
    return answer;
}

bool FakeDialogs::AskYesNo(const QString& caption, const QString& text, QuestionIcon icon) {
    questions.push_back({caption, text, icon});
    if (yesNoAnswers.empty()) {
        unexpected.append("question: " + text);
        return false;
    }
    const bool answer = yesNoAnswers.front();
    yesNoAnswers.pop_front();
    return answer;
}

SaveChoice FakeDialogs::AskSaveChanges(const QString& text) {
    saveChangesQuestions.push_back(text);
    if (saveChangesAnswers.empty()) {
        unexpected.append("question: " + text);
        return SaveChoice::Cancel;
    }
    const SaveChoice answer = saveChangesAnswers.front();
    saveChangesAnswers.pop_front();
    return answer;
}

ChangedFileChoice FakeDialogs::AskChangedFile(const QString& text) {
    changedFileQuestions.push_back(text);
    if (changedFileAnswers.empty()) {
        unexpected.append("question: " + text);
        return ChangedFileChoice::Cancel;
    }
    const ChangedFileChoice answer = changedFileAnswers.front();
    changedFileAnswers.pop_front();
    return answer;
}

// There is nothing to answer, so no queue is involved, and the message keeps the default icon
// None.
void FakeDialogs::ShowWarning(const QString& caption, const QString& text) {
    warnings.push_back({caption, text});
}

std::optional<SigningSettings> FakeDialogs::EditSigningSettings(const SigningSettings& current) {
    signingShown.push_back(current);
    if (signingAnswers.empty()) {
        unexpected << "signing dialog";
        return std::nullopt;
    }
    // Unwrapped before returning, as in NextFileAnswer.
    const bool chosen = signingAnswers.front().has_value();
    const SigningSettings answer = signingAnswers.front().value_or(SigningSettings{});
    signingAnswers.pop_front();
    return chosen ? std::optional<SigningSettings>(answer) : std::nullopt;
}

std::optional<QString> FakeDialogs::AskPassword(const QString& text) {
    passwordQuestions.push_back(text);
    return NextFileAnswer(passwordAnswers, "password question");
}

// No event loop is run, so the call returns at once with the dialog's result set to accepted.
// Whatever the dialog does on being shown or accepted still happens.
void FakeDialogs::RunModal(QDialog& dialog) {
    ++modalRuns;
    // Shown and closed again, as a user pressing OK would.
    dialog.show();
    dialog.accept();
}

} // namespace quarix::testing
