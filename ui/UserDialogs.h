#pragma once

#include "ui/SigningSettings.h"

#include <QString>
#include <QStringList>

#include <optional>

class QDialog;

namespace quarix {

// Filter entries of the open dialog, in its list order.
enum class OpenFilter { NsisFiles = 1, TextFiles = 2, AllFiles = 3 };

// The icon of a Yes/No question: a warning where the answer Yes loses or stops
// something, none where it only lets the user go on.
enum class QuestionIcon { None, Warning };

// The answers to the question about unsaved changes.
enum class SaveChoice { Save, Discard, Cancel };

// The answers when the file to be saved over was changed by another program since it
// was opened: read it again (dropping the window's changes), write over it anyway, or
// neither.
enum class ChangedFileChoice { Reload, SaveOver, Cancel };
// Where the files of an added folder go: into the install folder itself, as ever, or
// into a folder below it named like the added one.
enum class FolderDestination { InstallFolder, FolderOfItsName };

// Every question the main window asks the user and every message it shows. The
// window holds one of these; the program gives it real dialogs, tests a scripted one.
class UserDialogs {
public:
    virtual ~UserDialogs() = default;

    // The add-files dialog: the chosen files in the dialog's order, empty when cancelled.
    virtual QStringList ChooseFilesToAdd() = 0;
    // The add-folder dialog: the chosen folder; nothing when cancelled.
    virtual std::optional<QString> ChooseFolderToAdd() = 0;
    // Where the files of the folders about to be added (named by their names) go;
    // nothing when cancelled.
    virtual std::optional<FolderDestination>
    ChooseFolderDestination(const QStringList& folderNames) = 0;
    // The open dialog with the given filter entry selected; nothing when cancelled.
    // The name comes back as typed, without a default extension (the window adds it).
    virtual std::optional<QString> ChooseFileToOpen(OpenFilter filter) = 0;
    // Presets the save dialog's file name (it keeps its name between uses otherwise).
    virtual void SetSaveFileName(const QString& path) = 0;
    // The save dialog; nothing when cancelled. The name comes back as typed; when it
    // names an existing file, the dialog has confirmed replacing it.
    virtual std::optional<QString> ChooseFileToSave() = 0;

    // A question with Yes and No: true for Yes.
    virtual bool AskYesNo(const QString& caption, const QString& text, QuestionIcon icon) = 0;
    // The question about unsaved changes, with Save, Discard and Cancel.
    virtual SaveChoice AskSaveChanges(const QString& text) = 0;
    // The question before saving over a file that another program changed, with
    // Reload, Save over it and Cancel.
    virtual ChangedFileChoice AskChangedFile(const QString& text) = 0;
    // A message with the exclamation icon and an OK button.
    virtual void ShowWarning(const QString& caption, const QString& text) = 0;
    // The application's error box: caption "Quarix", error icon, OK. The text is
    // already formatted (see ErrorBoxText).
    virtual void ShowError(const QString& text) = 0;

    // Action > Signing...: the signing settings as the user leaves them; nothing when
    // cancelled.
    virtual std::optional<SigningSettings> EditSigningSettings(const SigningSettings& current) = 0;
    // The certificate's password, asked at every signed compile (hidden as it is typed);
    // nothing when cancelled.
    virtual std::optional<QString> AskPassword(const QString& text) = 0;

    // Shows a dialog modally and returns when it is closed.
    virtual void RunModal(QDialog& dialog) = 0;
};

} // namespace quarix
