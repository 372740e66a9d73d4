// The main window's toolbar, status bar and Help menu, the last build, and the tips
// and What's This texts of its commands and controls.
#include "ui/MainWindow.h"

#include "ui/ErrorBox.h"
#include "ui/FileListModel.h"
#include "ui/FileSummary.h"
#include "ui/Handbook.h"
#include "ui/ListCellKeys.h"
#include "ui/LocalText.h"
#include "ui/OutputPane.h"
#include "ui/SetupGridView.h"
#include "ui/ToolbarIcons.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <QWhatsThis>

#include <algorithm>

namespace quarix {

namespace {

// How often a file count that waits for long work to end looks again.
constexpr int kSummaryRetryMs = 100;

// "Add files (Ins)": the caption without its mnemonic and dots, and the shortcut.
QString ToolTipOf(const QAction& action) {
    // text() returns a copy, so the action keeps its mnemonic and dots for the menu.
    QString caption = action.text().remove('&');
    if (caption.endsWith(QStringLiteral("..."))) {
        caption.chop(3);
    }
    // An action without a shortcut gives an empty string here, and the tip is then the bare
    // caption with no empty brackets after it.
    const QString key = action.shortcut().toString(QKeySequence::NativeText);
    return key.isEmpty() ? caption : QStringLiteral("%1 (%2)").arg(caption, key);
}

// When a build ended: the time today, the date and time before.
QString WhenText(const QDateTime& ended) {
    const QLocale locale;
    // Calendar days are compared, not hours passed: a build that ended at 23:58 and is reported at
    // 00:02 gets its date as well.
    if (ended.date() == QDate::currentDate()) {
        return locale.toString(ended.time(), QLocale::ShortFormat);
    }
    return locale.toString(ended, QLocale::ShortFormat);
}

} // namespace

// Gives icons and tips to actions the window already owns and shows those same actions, so a
// button and its menu item share their enabled state. It must run after the actions in the table
// are made: the lookups by object name are used without a null test.
void MainWindow::BuildToolBar() {
    QToolBar* toolBar = addToolBar(QStringLiteral("Main toolbar"));
    // The name lets the window's saved state bring the toolbar back where it was.
    toolBar->setObjectName("MainToolBar");
    toolBar->setAccessibleName(QStringLiteral("Main toolbar"));
    // A null action name stands for a separator; the picture in such a row only fills the field
    // and is not read.
    const struct {
        const char* action;
        ToolbarPicture picture;
    } commands[] = {
        {"New1", ToolbarPicture::New},
        {"Open1", ToolbarPicture::Open},
        {"Save2", ToolbarPicture::Save},
        {nullptr, ToolbarPicture::New},
        {"AddInstallFiles", ToolbarPicture::AddFiles},
        {"AddInstallFolder", ToolbarPicture::AddFolder},
        {nullptr, ToolbarPicture::New},
        {"CheckProject", ToolbarPicture::Check},
        {"CreateExecutable", ToolbarPicture::Build},
    };
    for (const auto& command : commands) {
        if (command.action == nullptr) {
            toolBar->addSeparator();
            continue;
        }
        auto* action = findChild<QAction*>(command.action, Qt::FindDirectChildrenOnly);
        action->setIcon(ToolbarIcon(command.picture));
        // The tip is a snapshot of caption and shortcut, so both must be set before this. A
        // shortcut changed later would not show up in it.
        action->setToolTip(ToolTipOf(*action));
        toolBar->addAction(action);
    }
    // The toolbar's caption says "Build" and "Check" where the menu says more.
    findChild<QAction*>("CreateExecutable", Qt::FindDirectChildrenOnly)->setIconText("Build");
    // Only the icon text changes. The menu still shows text(), and the tips made in the loop above
    // keep the full caption.
    findChild<QAction*>("CheckProject", Qt::FindDirectChildrenOnly)->setIconText("Check");
}

// Builds the file count on the left and the last build on the right, then wires the list's changes
// to a delayed recount. The file list, its model and the action that opens the installer's folder
// must exist before this is called.
void MainWindow::BuildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName("StatusBar");
    filesStatus_ = new QLabel(bar);
    filesStatus_->setObjectName("FilesStatus");
    filesStatus_->setAccessibleName(QStringLiteral("Files"));
    filesStatus_->setWhatsThis(QStringLiteral(
        "How many files the installer holds, in how many install folders, and their size "
        "together. Files that are not found on the disk are counted apart."));
    // The stretch of 1 gives this label the spare width. Qt hides it while a temporary message
    // such as a status tip is shown; the permanent widgets added below stay visible.
    bar->addWidget(filesStatus_, 1);

    buildStatus_ = new QLabel(QStringLiteral("Not built yet"), bar);
    buildStatus_->setObjectName("BuildStatus");
    buildStatus_->setAccessibleName(QStringLiteral("Last build"));
    buildStatus_->setWhatsThis(QStringLiteral(
        "How the last build went, when it ended and the installer it made. Action > Show "
        "Last Build Output shows its output again."));
    bar->addPermanentWidget(buildStatus_);
    auto* openFolderButton = new QToolButton(bar);
    openFolderButton->setObjectName("OpenFolderButton");
    openInstallerFolder_->setIconText(QStringLiteral("Open folder"));
    // The button takes caption and enabled state from the action, so ShowBuildEnded needs to
    // switch only the action. The icon text set above is what the button shows, while the menu
    // keeps the longer text.
    openFolderButton->setDefaultAction(openInstallerFolder_);
    openFolderButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    openFolderButton->setAutoRaise(true);
    bar->addPermanentWidget(openFolderButton);

    fileSummary_ = std::make_unique<FileSummary>();
    summaryTimer_ = new QTimer(this);
    summaryTimer_->setSingleShot(true);
    // An interval of zero fires once control is back in the event loop, after the code that
    // changed the rows has returned.
    summaryTimer_->setInterval(0);
    connect(summaryTimer_, &QTimer::timeout, this, [this] {
        // Rows changed just before long work (Add New Files, then the open check): the
        // count is made once the work ends, not dropped.
        if (busy_) {
            // The timer is single shot, so each look must start it again. If the work ends 250 ms
            // after the first look, the count is made at about 300 ms.
            summaryTimer_->start(kSummaryRetryMs);
            return;
        }
        Run(&MainWindow::ShowFileSummary);
    });
    // Only changes of rows and folders change the count; flags and setup values do not.
    connect(fileModel_, &QAbstractItemModel::rowsInserted, this, [this] { ScheduleFileSummary(); });
    connect(fileModel_, &QAbstractItemModel::rowsRemoved, this, [this] { ScheduleFileSummary(); });
    connect(fileModel_, &QAbstractItemModel::modelReset, this, [this] { ScheduleFileSummary(); });
    // The signal names a block of columns. The block holds Folder exactly when its left edge is
    // not right of Folder and its right edge not left of it; a change to a flag column alone fails
    // this test.
    connect(fileModel_, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                if (topLeft.column() <= FileListModel::Folder &&
                    bottomRight.column() >= FileListModel::Folder) {
                    ScheduleFileSummary();
                }
            });
    // The first count is made directly, as no signal comes for rows already in the model. It needs
    // both the label and fileSummary_, which are made above.
    ShowFileSummary();

    // Space on a check box sets that flag on the whole selection.
    connect(new ListCellKeys(*fileListView_), &ListCellKeys::Toggled, this,
            [this](int column, bool on) {
                RunHandler(*dialogs_, [&] { SetFlagOfSelection(column, on); });
            });
}

void MainWindow::BuildHelpMenu() {
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName("Help1");
    QAction* handbook = MakeAction("Handbook", QStringLiteral("Quarix &Handbook"),
                                   QKeySequence::HelpContents, &MainWindow::ShowHandbook);
    help->addAction(handbook);
    // Qt supplies the caption, the Shift+F1 shortcut and the help mode itself. The object name is
    // needed for DescribeControls to find the action.
    QAction* whatsThis = QWhatsThis::createAction(this);
    whatsThis->setObjectName("WhatsThis");
    whatsThis->setShortcutContext(Qt::WindowShortcut);
    addAction(whatsThis);
    help->addAction(whatsThis);
    help->addSeparator();
    help->addAction(
        MakeAction("About1", QStringLiteral("A&bout Quarix"), {}, &MainWindow::ShowAboutBox));
}

// Must run after the menus and buttons are built. An action not found by its name is skipped
// without a message, so a renamed action silently loses its tip; the buttons and check boxes below
// are used without such a test.
void MainWindow::DescribeControls() {
    const struct {
        const char* action;
        const char* tip;
    } tips[] = {
        {"New1", "Start a new project with the default setup and no files"},
        {"Open1", "Open an NSIS script as the project"},
        {"Save2", "Save the project to its script"},
        {"Save1", "Save the project to a script of another name"},
        {"Quit1", "Close Quarix"},
        {"ViewScript", "Show the script the project makes in your editor"},
        {"CreateExecutable", "Save the project and compile its installer with makensis"},
        {"CheckProject", "List what would make the build fail or the installer wrong"},
        {"Signing", "Choose the certificate that signs the installers"},
        {"ShowLastBuildOutput", "Show the output of the last build again"},
        {"OpenInstallerFolder", "Open the folder of the installer the last build made"},
        {"AddInstallFiles", "Add files to the installer"},
        {"AddInstallFolder", "Add every file below a folder, with its subfolders"},
        {"RemoveInstallFiles", "Remove the selected files from the installer"},
        {"Copyversioninformation1", "Fill name, version and publisher from the selected program"},
        {"Handbook", "Open the handbook installed with Quarix"},
        {"WhatsThis", "Click a control to read what it does"},
        {"About1", "Show the program's version and links"},
    };
    for (const auto& entry : tips) {
        if (auto* action = findChild<QAction*>(entry.action, Qt::FindDirectChildrenOnly)) {
            action->setStatusTip(QString::fromUtf8(entry.tip));
        }
    }
    addFilesButton_->setWhatsThis(
        QStringLiteral("Chooses files to install (Ins). You can also drop files from the file "
                       "manager anywhere on the window."));
    addFolderButton_->setWhatsThis(QStringLiteral(
        "Chooses a folder: every file below it is added, with its subfolders as folders of "
        "the installation."));
    removeFilesButton_->setWhatsThis(
        QStringLiteral("Removes the selected rows from the list (Del in the list); Ctrl+Z "
                       "brings them back."));
    shortcutBox_->setWhatsThis(QStringLiteral(
        "Whether the selected files get a link in the Start menu. Partly checked when the "
        "selected rows differ; Space in the Shortcut column does the same."));
    uninstallBox_->setWhatsThis(QStringLiteral(
        "Whether the uninstaller removes the selected files. Clear it for configuration and "
        "data files that should stay; Space in the Uninstall column does the same."));
}

void MainWindow::SetFlagOfSelection(int column, bool on) {
    // The binary search below relies on these rows being in ascending order.
    std::vector<int> rows = SelectedRows();
    const int current = fileListView_->currentIndex().row();
    // The current row alone where it is not part of the selection, as in a spreadsheet.
    if (!std::binary_search(rows.begin(), rows.end(), current)) {
        rows = {current};
    }
    fileModel_->SetFlags(rows, static_cast<FileListModel::Column>(column), on);
    ShowSelectedFlags();
}

// The zero is passed each time because start(kSummaryRetryMs) also changes the timer's stored
// interval. Starting a timer that is already running restarts it, so ten signals in a row still
// give one count.
void MainWindow::ScheduleFileSummary() {
    // A large change arrives as several signals; the count is made once, after them.
    summaryTimer_->start(0);
}

// Counts at once without looking at busy_. Changes to the list therefore go through
// ScheduleFileSummary, whose timer waits for long work to end.
void MainWindow::ShowFileSummary() {
    filesStatus_->setText(FileSummary::Text(fileSummary_->Count(project_.files)));
}

// Called when a compile reports its end. The record is kept first, because OpenInstallerFolder and
// ShowLastBuildOutput work from lastBuild_ and not from the texts set here.
void MainWindow::ShowBuildEnded(const BuildRecord& build) {
    lastBuild_ = build;
    const QString when = WhenText(build.ended);
    // A success names the installer, as in "Built setup.exe at 14:05"; a failure names the script
    // instead, as in "Build failed at 14:05 (demo.nsi)".
    if (build.succeeded) {
        buildStatus_->setText(
            QStringLiteral("Built %1 at %2").arg(QFileInfo(build.installerPath).fileName(), when));
    } else {
        buildStatus_->setText(QStringLiteral("Build failed at %1 (%2)")
                                  .arg(when, QFileInfo(build.scriptPath).fileName()));
    }
    buildStatus_->setToolTip(build.status);
    showLastBuild_->setEnabled(true);
    // The output can be read after a failure too, but the folder opens only after a success. A
    // failed build thus also turns off the way to the installer of an earlier one.
    openInstallerFolder_->setEnabled(build.succeeded);
    // The pointer has to become null by itself when the window is destroyed, here or on closing,
    // since ShowLastBuildOutput tests it to decide whether to build a new window.
    if (lastBuildWindow_) {
        delete lastBuildWindow_; // it shows an older build
    }
}

void MainWindow::OpenInstallerFolder() {
    // Reached from the action and from the button in the output window, so the state is tested
    // here and not left to whether those are enabled.
    if (!lastBuild_ || !lastBuild_->succeeded) {
        return;
    }
    const QString folder = QFileInfo(lastBuild_->installerPath).absolutePath();
    if (!launcher_->OpenDocument(folder)) {
        dialogs_->ShowWarning("Warning",
                              "No program could be started to show the folder " + folder + ".");
    }
}

void MainWindow::ShowLastBuildOutput() {
    if (!lastBuild_) {
        return;
    }
    // A window still open is only brought to the front. Its contents are still right, as
    // ShowBuildEnded deletes it whenever a newer build is recorded.
    if (!lastBuildWindow_) {
        auto* window = new QDialog(this);
        window->setObjectName("LastBuildOutput");
        // Closing destroys the dialog with its child widgets, so the next call fills a new one
        // from lastBuild_.
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setWindowTitle(
            QStringLiteral("Last build - %1").arg(QFileInfo(lastBuild_->scriptPath).fileName()));
        window->resize(720, 480);
        QPlainTextEdit* output = MakeOutputPane(QStringLiteral("Output"),
                                                QStringLiteral("Output of the last build"), window);
        output->setPlainText(lastBuild_->output);
        auto* status = new QLabel(lastBuild_->status, window);
        status->setObjectName("Status");
        status->setWordWrap(true);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, window);
        // A button with the action role does not close the dialog, so the output stays open while
        // the folder is shown.
        QPushButton* openFolder =
            buttons->addButton(QStringLiteral("Open &folder"), QDialogButtonBox::ActionRole);
        openFolder->setObjectName("OpenFolder");
        // Set once and never updated: the window does not outlive the build it describes.
        openFolder->setEnabled(lastBuild_->succeeded);
        connect(openFolder, &QPushButton::clicked, this,
                [this] { Run(&MainWindow::OpenInstallerFolder); });
        // The standard Close button has the reject role, so its click arrives as rejected, not
        // accepted.
        connect(buttons, &QDialogButtonBox::rejected, window, &QDialog::close);
        auto* layout = new QVBoxLayout(window);
        layout->addWidget(output, 1);
        layout->addWidget(status);
        layout->addWidget(buttons);
        // After setPlainText the cursor is at the start; moving it to the end scrolls to the last
        // lines, where the outcome of the build can be read.
        output->moveCursor(QTextCursor::End);
        lastBuildWindow_ = window;
    }
    lastBuildWindow_->show();
    lastBuildWindow_->raise();
    lastBuildWindow_->activateWindow();
}

void MainWindow::ShowHandbook() {
    const QString path = HandbookPath(FromLocalBytes(startup_.ProgramDir));
    // Tested before any program is started, so that a missing handbook is reported with the place
    // it belongs. A folder of that name counts as missing too.
    if (!QFileInfo(path).isFile()) {
        dialogs_->ShowWarning("Warning", "The handbook is not installed; it belongs at " + path +
                                             ".\nThe README of the sources tells the same.");
        return;
    }
    if (!launcher_->OpenDocument(path)) {
        dialogs_->ShowWarning("Warning",
                              "No program could be started to show the handbook " + path + ".");
    }
}

} // namespace quarix
