#pragma once

#include "model/Project.h"
#include "model/ScriptLines.h"
#include "model/StartupData.h"
#include "platform/FileIo.h"
#include "platform/WorkControl.h"
#include "script/HandEdits.h"
#include "ui/Launcher.h"
#include "ui/UserDialogs.h"

#include <QByteArray>
#include <QKeySequence>
#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QCloseEvent;
class QDialog;
class QEvent;
class QLabel;
class QTimer;
class QToolButton;
class QShowEvent;
class QMenu;
class QPushButton;
class QSplitter;
class QTreeView;
class QUndoStack;

namespace quarix {

class CheckProjectDialog;
class FileListModel;
class FileSummary;
class ModifiedState;
class RecentFilesMenu;
class SetupGridView;
class SetupRowsModel;
struct WorkDescription;

// The main window: the setup grid, the file list with its flag boxes, the menus and
// the commands. Every control carries its name as objectName.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    // executablePath: the running program's file; start-up reads the configuration
    // files beside it. Without dialogs or launcher the window makes the real ones.
    explicit MainWindow(const QString& executablePath,
                        std::unique_ptr<UserDialogs> dialogs = nullptr,
                        std::unique_ptr<Launcher> launcher = nullptr, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The About box that "About" shows. The program gives a maker, so that the box is
    // made on first use, once, rather than before the window first shows.
    void SetAboutBox(QDialog* aboutBox) { aboutBox_ = aboutBox; }
    void SetAboutBoxMaker(std::function<QDialog*()> maker) { aboutBoxMaker_ = std::move(maker); }

    // Opens a script as "Open..." does after its dialog (the origin question included),
    // with the error box for a file that cannot be read. For a file named on the
    // command line, and for Open Recent.
    void OpenFile(const QString& path);

    const StartupData& Startup() const { return startup_; }
    const Project& CurrentProject() const { return project_; }
    const std::string& CurrentScriptPath() const { return currentScriptPath_; }
    int SortState() const { return sortState_; }
    // True while the project holds changes that its file does not.
    bool IsModified() const;

protected:
    // Closing asks about unsaved changes first, and Cancel keeps the window open.
    void closeEvent(QCloseEvent* event) override;
    // Coming back to the window, it looks whether another program changed its file.
    bool event(QEvent* event) override;
    // The first showing places the splitter, once the window has its size.
    void showEvent(QShowEvent* event) override;

private:
    // Start-up and layout.
    void LoadStartup(const QString& executablePath);
    void BuildActions();
    void BuildLayout();
    void BuildMenus();
    void BuildEditMenu();
    void FitGridToRows();
    int GridHeightForRows() const;
    // The layout of the last run, or the first start's where it no longer fits.
    void RestoreLayout();
    void SaveLayout() const;
    void SizeForFirstStart();
    QAction* MakeAction(const char* name, const QString& caption, const QKeySequence& shortcut,
                        void (MainWindow::*handler)());

    // Actions run from code.
    void ResetProject();
    void GenerateScript();
    // Reads the project from the script lines, and the hand edits of a Quarix script.
    void ImportScript();

    // The file list and the setup grid.
    void AddInstallFiles();
    void RemoveInstallFiles();
    void AddDroppedPaths(const QStringList& paths);

    // Folders in the file list.
    void AddInstallFolder();
    // Adds each path in order: a folder's contents, or (unless `onlyFolders`) the path
    // itself as a row. What could not be added is told once, at the end.
    void AddFilesAndFolders(const QStringList& paths, bool onlyFolders);
    // Tells why a typed folder was refused, then opens the cell's editor again with the
    // typed text, to be corrected rather than typed anew.
    void ShowFolderRefusal(int row, const QString& typed, const QString& message);
    // Adds the rows and joins what the added folders held to the record, as one step.
    void AddEntriesAndRecord(FileEntries added, const AddedFolders& record);
    // Adds the files the folders added whole have gained since, each to its rows' folder.
    void AddNewFiles();
    // The Folder cells' editing and the option to follow links when adding folders.
    void BuildFolderEditing();
    void ShowSelectedFlags();
    void SetShortcutFlag(bool checked);
    void SetUninstallFlag(bool checked);
    void SortByColumn(int column);
    // A new or opened project is not sorted yet, whatever the last sort was.
    void ClearSortMark();
    // The "..." of a setup row: the license file, or the custom code file (kept
    // relative to the script's folder where it lies below it).
    void PickSetupFile(int row);
    void AddPaths(const QStringList& paths);
    std::vector<int> SelectedRows() const;

    // File commands.
    void NewProject();
    void Open();
    void OpenPath(const std::string& path);
    void OpenRecent(const QString& path);
    void Save();
    void SaveAs();
    void Quit();
    // The file dialogs, with the default extension added to a typed name that names
    // no file; nothing when cancelled (or, for saving, when a replace is declined).
    std::optional<std::string> ChooseFileToOpen(OpenFilter filter);
    std::optional<std::string> ChooseFileToSave();

    // Unsaved changes, the title and the binding to a file.
    // Asks about unsaved changes; false when the user cancelled or the save failed.
    bool ConfirmUnsavedChanges();
    // Before the bound file is written over: asks when another program changed it, and
    // when it is a foreign or hand-edited script (ConfirmReplacingScriptText).
    bool ConfirmReplacingBoundFile();
    // Asks before a write replaces text that Quarix did not write: the bound file's, when
    // it is a foreign script or a Quarix script edited by hand.
    bool ConfirmReplacingScriptText();
    // The bound script's hand edits, and that saving replaces them.
    QString HandEditsNotice() const;
    // The folder the bound file is in, where another maker's File lines are read from.
    std::string FolderOfBoundFile() const;
    // The project as it stands is the one its file holds: the undo history's clean point.
    void MarkUnmodified();
    // The project now agrees with the file at path: bind to it, clear the mark.
    // `stamp`: the file's as it was written, when it was read already.
    void BindToSavedFile(const std::string& path, std::optional<FileStamp> stamp = std::nullopt);
    // Save's and Save as's last step: the script written to path, then bound to it.
    void WriteAndBind(const std::string& path);
    // Before the bound file is written over: when another program changed it since it
    // was opened or saved, asks whether to reload it, save over it or cancel. False when
    // the write must not go ahead (cancelled, or reloaded instead).
    bool ConfirmOverwritingChangedFile();
    // With no unsaved changes, offers to read the bound file again when another program
    // changed it, once for each change, as text editors do.
    void OfferReloadOfChangedFile();
    // The bound file's stamp as the project last agreed with it.
    void RememberFileStamp();
    // "QUARIX" or "QUARIX - " and the bound path, with "*" while modified.
    void ShowTitle();

    // Preview and compile.
    void ViewScript();
    void CreateExecutable();
    void EditSigning();
    // With signing on: asks the certificate's password and prepares the signer. Nothing
    // when signing is off; false when the user cancelled or the certificate is refused
    // (then told): nothing may be written or compiled.
    bool PrepareSigning(std::shared_ptr<const CodeSigner>& signer);
    // The script Create Executable writes and compiles.
    std::string CompileTarget() const;

    // The project check.
    void ShowProjectCheck();
    void SelectPlace(const ProblemPlace& place);

    // Version commands.
    void CopyVersionInformation();
    void ShowAboutBox();

    // Runs a change of the whole project and shows it in both views.
    void ChangeProject(const std::function<void()>& change);
    // Runs a handler with the application's error box around it.
    void Run(void (MainWindow::*handler)());

    // Long work: runs `work` on a worker thread (see RunInBackground) while commands wait
    // and the project stays as it is; false when the user cancelled it.
    bool RunLongWork(const WorkDescription& description,
                     const std::function<void(WorkControl&)>& work);
    bool busy_ = false;

    StartupData startup_;
    Project project_;
    ScriptLines scriptLines_;
    std::string currentScriptPath_;
    // The bound file is a foreign script that was imported: its first write asks.
    bool boundToForeignScript_ = false;
    // The bound file is a Quarix script with lines edited by hand: its first write asks.
    std::optional<HandEdits> boundHandEdits_;
    // The bound file is a foreign script: the lines its first write drops.
    std::optional<DroppedLines> boundDroppedLines_;
    // The bound file as it was opened or last saved, and the last change of it on disk
    // that the user was told about.
    FileStamp boundFileStamp_;
    FileStamp noticedFileStamp_;
    bool askingAboutChangedFile_ = false;
    int sortState_ = 0;
    ModifiedState* modified_ = nullptr;
    QUndoStack* undoStack_ = nullptr;
    QByteArray keptSplitter_;
    bool splitterPlaced_ = false;

    std::unique_ptr<UserDialogs> dialogs_;
    std::unique_ptr<Launcher> launcher_;
    QDialog* aboutBox_ = nullptr;
    std::function<QDialog*()> aboutBoxMaker_;
    QPointer<CheckProjectDialog> checkDialog_;

    SetupRowsModel* setupModel_ = nullptr;
    FileListModel* fileModel_ = nullptr;
    SetupGridView* setupGrid_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QTreeView* fileListView_ = nullptr;
    QPushButton* addFilesButton_ = nullptr;
    QPushButton* addFolderButton_ = nullptr;
    QPushButton* removeFilesButton_ = nullptr;
    QCheckBox* shortcutBox_ = nullptr;
    QCheckBox* uninstallBox_ = nullptr;
    QMenu* fileListMenu_ = nullptr;
    RecentFilesMenu* recentMenu_ = nullptr;

    QAction* removeInstallFiles_ = nullptr;
    QAction* addInstallFiles_ = nullptr;
    QAction* addInstallFolder_ = nullptr;
    QAction* followLinks_ = nullptr;

    // The toolbar, the status bar, the Help menu and the last build (MainWindowChrome.cpp).
    void BuildToolBar();
    void BuildStatusBar();
    void BuildHelpMenu();
    void DescribeControls();
    // The file count and size, counted again once the list has stopped changing.
    void ScheduleFileSummary();
    void ShowFileSummary();
    void ShowBuildEnded(const BuildRecord& build);
    void ShowLastBuildOutput();
    void OpenInstallerFolder();
    void ShowHandbook();
    // Space on a flag cell: the flag of that column for every selected row, one step.
    void SetFlagOfSelection(int column, bool on);
    std::unique_ptr<FileSummary> fileSummary_;
    QTimer* summaryTimer_ = nullptr;
    QLabel* filesStatus_ = nullptr;
    QLabel* buildStatus_ = nullptr;
    QAction* showLastBuild_ = nullptr;
    QAction* openInstallerFolder_ = nullptr;
    std::optional<BuildRecord> lastBuild_;
    QPointer<QDialog> lastBuildWindow_;
};

} // namespace quarix
