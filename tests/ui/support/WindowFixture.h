#pragma once

#include "tests/support/TempDir.h"
#include "tests/ui/support/FakeDialogs.h"
#include "tests/ui/support/FakeLauncher.h"
#include "ui/MainWindow.h"

#include <QStringList>

#include <memory>
#include <string>

class QTreeView;
class QTableView;
class QWidget;

namespace quarix::testing {

// Drags local files onto a widget and drops them there, as a file manager does; true
// when the drop was taken.
bool DropLocalFiles(QWidget* target, const QStringList& paths);

// Clicks the header of a column of a list.
void ClickHeader(QTreeView& list, int column);

// The question Open asks before importing a script Quarix did not write.
extern const QString kOriginQuestion;

// Local bytes (a path, a file name) as the window's text.
QString Q(const std::string& bytes);

// Runs one of the window's actions by object name, as its menu item or key would.
void Trigger(MainWindow& form, const char* name);

// A temporary program folder with copies of the shipped configuration files, and the
// real main window started from it with scripted dialogs and a recording launcher. The
// window's user settings live in a temporary folder of the fixture's own.

class WindowFixture {
public:
    // Which launcher the window gets: one that only records, or the desktop's own, which
    // opens real compile windows.
    enum class Launching { Recorded, Desktop };

    // fieldsIni / graphicsIni: the files' text; empty means the shipped copy.
    explicit WindowFixture(const std::string& fieldsIni = {}, const std::string& graphicsIni = {},
                           Launching launching = Launching::Recorded);

    MainWindow& Form() { return *form_; }
    FakeDialogs& Dialogs() { return *dialogs_; }
    FakeLauncher& Launcher() { return *launcher_; } // only with Launching::Recorded
    const TempDir& ProgramFolder() const { return folder_; }
    // Where the user's settings file is written.
    const TempDir& SettingsFolder() const { return settingsFolder_; }

    // Shows the window and waits until it is active, so its shortcuts work.
    bool ShowActive();

    QTreeView& FileList();
    QTableView& Setup();
    // The file list as "path|shortcut|uninstall" rows, read through the view's model.
    QStringList FileRows();
    // The file list as "path|folder" rows.
    QStringList FolderRows();
    // The setup grid as "label=value" rows, read through the view's model.
    QStringList SetupRows();
    // Selects exactly these rows of the file list.
    void SelectFileRows(const std::vector<int>& rows);
    // Adds files as the add-files dialog would.
    void AddFiles(const QStringList& paths);
    // The row of the setup grid with this label; -1 when there is none.
    int SetupRowOf(const QString& label);
    // Types a value into the setup grid's row with this label.
    void SetValue(const QString& label, const QString& value);
    void SetName(const QString& name) { SetValue("Application Name", name); }
    // Presses the "..." button of "Installation License"; the open dialog's answer is
    // the caller's to script.
    void PickLicense();
    // Saves the project under a new name, as "Save as..." does.
    void SaveAs(const std::string& path);

private:
    // The user's settings (recent files) go here, never to the real user's.
    TempDir settingsFolder_;
    TempDir folder_;
    FakeDialogs* dialogs_ = nullptr;
    FakeLauncher* launcher_ = nullptr;
    std::unique_ptr<MainWindow> form_;
};

} // namespace quarix::testing
