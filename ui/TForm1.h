#pragma once

#include "model/Project.h"
#include "model/ScriptLines.h"
#include "model/StartupData.h"
#include "ui/Launcher.h"
#include "ui/UserDialogs.h"

#include <QKeySequence>
#include <QMainWindow>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QDialog;
class QMenu;
class QPushButton;
class QSplitter;
class QTreeView;

namespace quarix {

class FileListModel;
class SetupGridView;
class SetupRowsModel;

// The main window: the setup grid, the file list with its flag boxes, the menus and
// the commands. Every control carries its name as objectName.
class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    // executablePath: the running program's file; start-up reads the configuration
    // files beside it. Without dialogs or launcher the window makes the real ones.
    explicit TForm1(const QString& executablePath, std::unique_ptr<UserDialogs> dialogs = nullptr,
                    std::unique_ptr<Launcher> launcher = nullptr, QWidget* parent = nullptr);
    ~TForm1() override;

    // The About box that "About" shows; made by the program entry after this window.
    void SetAboutBox(QDialog* formAbout) { formAbout_ = formAbout; }

    const StartupData& Startup() const { return startup_; }
    const Project& CurrentProject() const { return project_; }
    const std::string& CurrentScriptPath() const { return currentScriptPath_; }
    int SortState() const { return sortState_; }

private:
    // Start-up and layout.
    void FormCreate(const QString& executablePath);
    void BuildActions();
    void BuildLayout();
    void BuildMenus();
    void FitGridToRows();
    QAction* MakeAction(const char* name, const QString& caption, const QKeySequence& shortcut,
                        void (TForm1::*handler)());

    // Actions run from code.
    void ClearAllExecute();
    void CreateScriptExecute();
    void AnalyzeScriptExecute();

    // The file list and the setup grid.
    void AddInstallFilesExecute();
    void RemoveInstallFilesExecute();
    void StDropFiles1DropFiles(const QStringList& paths);
    void FileListSelectItem();
    void CheckBox1Click(bool checked);
    void CheckBox2Click(bool checked);
    void FileListColumnClick(int column);
    void SetupEditButtonClick();
    void AddPaths(const QStringList& paths);
    std::vector<int> SelectedRows() const;

    // File commands.
    void New1Click();
    void Open1Click();
    void Save2Click();
    void Save1Click();
    void ShowScriptPathInTitle();

    // Preview and compile.
    void ViewScriptClick();
    void CreateExecutableClick();

    // Version commands.
    void Copyversioninformation1Click();
    void About1Click();

    // Runs a change of the whole project and shows it in both views.
    void ChangeProject(const std::function<void()>& change);
    // Runs a handler with the application's error box around it.
    void Run(void (TForm1::*handler)());

    StartupData startup_;
    Project project_;
    ScriptLines scriptLines_;
    std::string currentScriptPath_;
    int sortState_ = 0;

    std::unique_ptr<UserDialogs> dialogs_;
    std::unique_ptr<Launcher> launcher_;
    QDialog* formAbout_ = nullptr;

    SetupRowsModel* setupModel_ = nullptr;
    FileListModel* fileModel_ = nullptr;
    SetupGridView* setup_ = nullptr;
    QSplitter* splitter1_ = nullptr;
    QTreeView* fileList_ = nullptr;
    QPushButton* addFiles_ = nullptr;
    QPushButton* button3_ = nullptr;
    QCheckBox* checkBox1_ = nullptr;
    QCheckBox* checkBox2_ = nullptr;
    QMenu* popupMenu1_ = nullptr;

    QAction* createScript_ = nullptr;
    QAction* analyzeScript_ = nullptr;
    QAction* clearAll_ = nullptr;
    QAction* removeInstallFiles_ = nullptr;
    QAction* addInstallFiles_ = nullptr;
};

} // namespace quarix
