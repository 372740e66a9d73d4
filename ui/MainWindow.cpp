#include "ui/MainWindow.h"

#include "model/ClearAll.h"
#include "model/Startup.h"
#include "script/Generator.h"
#include "script/Import.h"
#include "ui/AppIcon.h"
#include "ui/DesktopLauncher.h"
#include "ui/DropFiles.h"
#include "ui/ErrorBox.h"
#include "ui/FileListModel.h"
#include "ui/FileSummary.h"
#include "ui/HeaderFit.h"
#include "ui/LocalText.h"
#include "ui/ModifiedState.h"
#include "ui/QtUserDialogs.h"
#include "ui/RecentFilesMenu.h"
#include "ui/SetupDelegate.h"
#include "ui/SetupGridView.h"
#include "ui/SetupRowsModel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QTreeView>
#include <QUndoStack>
#include <QVBoxLayout>

#include <algorithm>

namespace quarix {

namespace {

constexpr int kBorder = 8;
constexpr int kSideWidth = 154; // the buttons and boxes beside the file list
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;

// A push button that shows an action's caption and runs it, as a bound button does.
QPushButton* BoundButton(const char* name, QAction* action, QWidget* parent) {
    auto* button = new QPushButton(action->text(), parent);
    button->setObjectName(name);
    button->setMinimumSize(kButtonWidth, kButtonHeight);
    button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
    QObject::connect(action, &QAction::changed, button, [button, action] {
        button->setText(action->text());
        button->setEnabled(action->isEnabled());
    });
    return button;
}

// A menu item bound to an action: it shows the action's caption and shortcut and
// runs it. The shortcut is only shown here; the action itself owns it, so that the
// key is not claimed twice.
QAction* BoundMenuItem(const char* name, QAction* action, QObject* parent) {
    auto* item = new QAction(parent);
    item->setObjectName(name);
    auto showAction = [item, action] {
        item->setText(action->text() + '\t' +
                      action->shortcut().toString(QKeySequence::NativeText));
        item->setEnabled(action->isEnabled());
    };
    showAction();
    QObject::connect(action, &QAction::changed, item, showAction);
    QObject::connect(item, &QAction::triggered, action, &QAction::trigger);
    return item;
}

} // namespace

MainWindow::MainWindow(const QString& executablePath, std::unique_ptr<UserDialogs> dialogs,
                       std::unique_ptr<Launcher> launcher, QWidget* parent)
    : QMainWindow(parent), dialogs_(std::move(dialogs)), launcher_(std::move(launcher)) {
    setObjectName("Form1");
    setWindowTitle("QUARIX");
    setWindowIcon(AppIcon());
    if (!dialogs_) {
        dialogs_ = std::make_unique<QtUserDialogs>(this);
    }
    if (!launcher_) {
        launcher_ = std::make_unique<DesktopLauncher>(this);
    }

    setupModel_ = new SetupRowsModel(project_.setup, this);
    fileModel_ = new FileListModel(project_.files, this);
    modified_ = new ModifiedState(this);
    modified_->Watch(*setupModel_);
    modified_->Watch(*fileModel_);
    connect(modified_, &ModifiedState::Changed, this, [this] { ShowTitle(); });
    undoStack_ = new QUndoStack(this);
    undoStack_->setObjectName("UndoStack");
    setupModel_->SetUndoStack(undoStack_);
    fileModel_->SetUndoStack(undoStack_);
    // Undoing back to the saved state clears the mark; leaving it sets it again.
    connect(undoStack_, &QUndoStack::cleanChanged, this,
            [this](bool clean) { modified_->Set(!clean); });
    connect(fileModel_, &FileListModel::SortUndone, this, [this] {
        sortState_ = 0;
        ClearSortMark();
    });
    BuildActions();
    BuildLayout();
    BuildMenus();
    BuildToolBar();
    BuildStatusBar();
    DescribeControls();
    BuildFolderEditing();

    // Queued: the message comes after the cell's editor has closed.
    connect(
        fileModel_, &FileListModel::FolderRefused, this,
        [this](int row, const QString& typed, const QString& message) {
            RunHandler(*dialogs_, [&] { ShowFolderRefusal(row, typed, message); });
        },
        Qt::QueuedConnection);

    auto* dropFiles = new DropFiles(this);
    connect(dropFiles, &DropFiles::FilesDropped, this, [this](const QStringList& paths) {
        RunHandler(*dialogs_, [&] { AddDroppedPaths(paths); });
    });

    RunHandler(*dialogs_, [&] { LoadStartup(executablePath); });
    // The reset of start-up is where the project begins, not a change of it.
    MarkUnmodified();
    RestoreLayout();
}

MainWindow::~MainWindow() {
    // The views read the project, and their signals reach handlers that use the
    // dialogs: they go first, while the members they point at still exist.
    // The history goes first: its clearing must not reach a half-destroyed window.
    undoStack_->disconnect(this);
    delete undoStack_;
    delete findChild<DropFiles*>();
    delete centralWidget();
    delete setupModel_;
    delete fileModel_;
}

QAction* MainWindow::MakeAction(const char* name, const QString& caption,
                                const QKeySequence& shortcut, void (MainWindow::*handler)()) {
    auto* action = new QAction(caption, this);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    // Shortcuts work anywhere in the window, whichever control has the focus.
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, [this, handler] { Run(handler); });
    if (!shortcut.isEmpty()) {
        addAction(action);
    }
    return action;
}

void MainWindow::BuildActions() {
    MakeAction("CreateScript", "Create Script", {}, &MainWindow::GenerateScript);
    MakeAction("AnalyzeScript", "AnalyzeScript", {}, &MainWindow::ImportScript);
    MakeAction("ClearAll", "ClearAll", {}, &MainWindow::ResetProject);
    // Delete removes files only while the file list has the focus (BuildLayout): in the
    // grid it would take away rows the user is not looking at.
    removeInstallFiles_ = MakeAction("RemoveInstallFiles", "&Remove files",
                                     QKeySequence(Qt::Key_Delete), &MainWindow::RemoveInstallFiles);
    addInstallFiles_ = MakeAction("AddInstallFiles", "A&dd files...", QKeySequence(Qt::Key_Insert),
                                  &MainWindow::AddInstallFiles);
    addInstallFolder_ =
        MakeAction("AddInstallFolder", "Add f&older...", {}, &MainWindow::AddInstallFolder);
}

void MainWindow::BuildLayout() {
    auto* mainPanel = new QWidget(this);
    mainPanel->setObjectName("Panel1");
    auto* mainLayout = new QVBoxLayout(mainPanel);
    mainLayout->setContentsMargins(kBorder, kBorder, kBorder, kBorder);
    setCentralWidget(mainPanel);

    auto* splitter = new QSplitter(Qt::Vertical, mainPanel);
    splitter->setObjectName("Splitter1");
    splitter->setHandleWidth(kBorder);
    splitter->setChildrenCollapsible(false);
    mainLayout->addWidget(splitter);

    setupGrid_ = new SetupGridView(splitter);
    setupGrid_->setObjectName("Setup");
    setupGrid_->setModel(setupModel_);
    setupGrid_->setItemDelegate(
        new SetupDelegate(*setupModel_, project_.files, startup_, setupGrid_));
    setupGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Arrows move between cells; Enter, F2, typing or a click on the current cell edits.
    setupGrid_->setEditTriggers(
        QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
        QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setupGrid_->setAccessibleName("Setup");
    setupGrid_->setWhatsThis("The installer's settings. Arrow keys move between cells; Enter "
                             "or F2 edits a value, and F4 in the license's value chooses a "
                             "file. Tab leaves the grid, F6 jumps to the file list.");
    setupGrid_->verticalHeader()->hide();
    setupGrid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setupGrid_->verticalHeader()->setDefaultSectionSize(setupGrid_->fontMetrics().height() + 8);
    setupGrid_->horizontalHeader()->setStretchLastSection(true);
    setupGrid_->horizontalHeader()->setSectionsClickable(false);
    setupGrid_->setColumnWidth(SetupRowsModel::Key, 150);
    setupGrid_->setWordWrap(false);
    setupGrid_->setMinimumHeight(48);
    connect(static_cast<SetupDelegate*>(setupGrid_->itemDelegate()),
            &SetupDelegate::EllipsisClicked, this,
            [this](int row) { RunHandler(*dialogs_, [&] { PickSetupFile(row); }); });

    auto* fileArea = new QWidget(splitter);
    fileArea->setObjectName("Panel2");
    auto* fileAreaLayout = new QHBoxLayout(fileArea);
    fileAreaLayout->setContentsMargins(0, 0, 0, 0);
    fileAreaLayout->setSpacing(kBorder);

    fileListView_ = new QTreeView(fileArea);
    fileListView_->setObjectName("FileList");
    fileListView_->setModel(fileModel_);
    fileListView_->setRootIsDecorated(false);
    fileListView_->setItemsExpandable(false);
    fileListView_->setUniformRowHeights(true);
    fileListView_->setAlternatingRowColors(true);
    // The focus frame marks the current cell, so that Space on a flag column shows
    // which flag it toggles.
    fileListView_->setAllColumnsShowFocus(false);
    fileListView_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    fileListView_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Only the Folder cell is editable (the model says which).
    fileListView_->setEditTriggers(QAbstractItemView::DoubleClicked |
                                   QAbstractItemView::EditKeyPressed);
    fileListView_->setSortingEnabled(false);
    fileListView_->setContextMenuPolicy(Qt::CustomContextMenu);
    fileListView_->setAccessibleName("Files to install");
    fileListView_->setWhatsThis("The files the installer installs. F2 edits the selected row's "
                                "folder, Del removes the selected rows, Menu opens the "
                                "commands; F6 jumps to the setup grid.");
    removeAction(removeInstallFiles_);
    removeInstallFiles_->setShortcutContext(Qt::WidgetShortcut);
    fileListView_->addAction(removeInstallFiles_);
    QHeaderView* header = fileListView_->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(FileListModel::Filename, QHeaderView::Stretch);
    header->setSectionResizeMode(FileListModel::Folder, QHeaderView::Interactive);
    FitSectionToCaption(*header, FileListModel::Folder, 110);
    header->setSectionResizeMode(FileListModel::Shortcut, QHeaderView::Fixed);
    header->setSectionResizeMode(FileListModel::Uninstall, QHeaderView::Fixed);
    // At least the classic 60 pixels, and wide enough that the sort arrow never cuts
    // the caption short.
    FitSectionToCaption(*header, FileListModel::Shortcut, 60);
    FitSectionToCaption(*header, FileListModel::Uninstall, 60);
    header->setSectionsClickable(true);
    header->setSectionsMovable(false);
    connect(header, &QHeaderView::sectionClicked, this,
            [this](int column) { RunHandler(*dialogs_, [&] { SortByColumn(column); }); });
    connect(fileListView_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { Run(&MainWindow::ShowSelectedFlags); });
    // Undo and redo change flags without the boxes: the boxes follow the model.
    connect(fileModel_, &QAbstractItemModel::dataChanged, this,
            [this] { Run(&MainWindow::ShowSelectedFlags); });
    fileAreaLayout->addWidget(fileListView_, 1);

    auto* side = new QWidget(fileArea);
    // As wide as the buttons and captions need in the desktop's font, at least the
    // width of the classic layout.
    side->setMinimumWidth(kSideWidth);
    side->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->setSpacing(6);
    auto* buttons = new QGridLayout;
    buttons->setSpacing(5);
    addFilesButton_ = BoundButton("AddFiles", addInstallFiles_, side);
    addFolderButton_ = BoundButton("AddFolder", addInstallFolder_, side);
    removeFilesButton_ = BoundButton("Button3", removeInstallFiles_, side);
    buttons->addWidget(addFilesButton_, 0, 0);
    buttons->addWidget(addFolderButton_, 0, 1);
    buttons->addWidget(removeFilesButton_, 1, 0);
    buttons->setColumnStretch(2, 1);
    sideLayout->addLayout(buttons);

    shortcutBox_ = new QCheckBox("&Shortcut in the startmenu", side);
    shortcutBox_->setObjectName("CheckBox1");
    shortcutBox_->setToolTip("There will be a shortcut created in the startmenu for this file.");
    shortcutBox_->setEnabled(false);
    uninstallBox_ = new QCheckBox("This file can be &uninstalled", side);
    uninstallBox_->setObjectName("CheckBox2");
    uninstallBox_->setToolTip("The uninstaller removes this file. Clear this for configuration "
                              "and data files, which are then left in place.");
    uninstallBox_->setEnabled(false);
    // clicked() comes only from the user's toggle, never from setChecked().
    connect(shortcutBox_, &QCheckBox::clicked, this,
            [this](bool checked) { RunHandler(*dialogs_, [&] { SetShortcutFlag(checked); }); });
    connect(uninstallBox_, &QCheckBox::clicked, this,
            [this](bool checked) { RunHandler(*dialogs_, [&] { SetUninstallFlag(checked); }); });
    sideLayout->addWidget(shortcutBox_);
    sideLayout->addWidget(uninstallBox_);
    sideLayout->addStretch(1);
    fileAreaLayout->addWidget(side, 0);

    splitter->addWidget(setupGrid_);
    splitter->addWidget(fileArea);
    // The grid keeps its height when the window grows; the file area takes the rest.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({161, 200});
    splitter_ = splitter;

    // Reading order: the grid, the list below it, then the controls to the list's right.
    setTabOrder(setupGrid_, fileListView_);
    setTabOrder(fileListView_, addFilesButton_);
    setTabOrder(addFilesButton_, addFolderButton_);
    setTabOrder(addFolderButton_, removeFilesButton_);
    setTabOrder(removeFilesButton_, shortcutBox_);
    setTabOrder(shortcutBox_, uninstallBox_);

    // F6 and Shift+F6 jump between the two panes, as in KDE applications.
    auto* switchPane = new QAction("Switch pane", this);
    switchPane->setObjectName("SwitchPane");
    switchPane->setShortcuts({QKeySequence(Qt::Key_F6), QKeySequence(Qt::SHIFT | Qt::Key_F6)});
    switchPane->setShortcutContext(Qt::WindowShortcut);
    connect(switchPane, &QAction::triggered, this, [this] {
        const QWidget* focus = QApplication::focusWidget();
        const bool inGrid =
            focus != nullptr && (focus == setupGrid_ || setupGrid_->isAncestorOf(focus));
        if (inGrid) {
            setupGrid_->CommitPendingEdit();
            fileListView_->setFocus(Qt::ShortcutFocusReason);
        } else {
            setupGrid_->setFocus(Qt::ShortcutFocusReason);
        }
    });
    addAction(switchPane);
}

void MainWindow::BuildMenus() {
    QMenuBar* mainMenu = menuBar();
    mainMenu->setObjectName("MainMenu1");

    QMenu* fileMenu = mainMenu->addMenu("&File");
    fileMenu->setObjectName("File1");
    auto addItem = [this](QMenu* menu, const char* name, const QString& caption,
                          const QKeySequence& shortcut, void (MainWindow::*handler)()) {
        QAction* item = MakeAction(name, caption, shortcut, handler);
        menu->addAction(item);
        return item;
    };
    addItem(fileMenu, "New1", "&New", QKeySequence(Qt::CTRL | Qt::Key_N), &MainWindow::NewProject);
    addItem(fileMenu, "Open1", "&Open...", QKeySequence(Qt::CTRL | Qt::Key_O), &MainWindow::Open);
    recentMenu_ = new RecentFilesMenu(fileMenu);
    fileMenu->addMenu(recentMenu_);
    connect(recentMenu_, &RecentFilesMenu::FileChosen, this,
            [this](const QString& path) { RunHandler(*dialogs_, [&] { OpenRecent(path); }); });
    addItem(fileMenu, "Save2", "&Save", QKeySequence(Qt::CTRL | Qt::Key_S), &MainWindow::Save);
    addItem(fileMenu, "Save1", "Save &as...", {}, &MainWindow::SaveAs);
    fileMenu->addSeparator();
    addItem(fileMenu, "Quit1", "&Quit", QKeySequence(Qt::CTRL | Qt::Key_Q), &MainWindow::Quit);

    BuildEditMenu();

    QMenu* actionMenu = mainMenu->addMenu("&Action");
    actionMenu->setObjectName("Action1");
    addItem(actionMenu, "ViewScript", "&View Script", {}, &MainWindow::ViewScript);
    addItem(actionMenu, "CreateExecutable", "&Create Executable", QKeySequence(Qt::Key_F9),
            &MainWindow::CreateExecutable);
    addItem(actionMenu, "CheckProject", "Check &Project", QKeySequence(Qt::CTRL | Qt::Key_K),
            &MainWindow::ShowProjectCheck);
    showLastBuild_ = addItem(actionMenu, "ShowLastBuildOutput", "Show &Last Build Output", {},
                             &MainWindow::ShowLastBuildOutput);
    showLastBuild_->setEnabled(false);
    openInstallerFolder_ = addItem(actionMenu, "OpenInstallerFolder", "Open Installer &Folder", {},
                                   &MainWindow::OpenInstallerFolder);
    openInstallerFolder_->setEnabled(false);
    QAction* addNewFiles =
        addItem(actionMenu, "AddNewFiles", "Add &New Files", {}, &MainWindow::AddNewFiles);
    actionMenu->addSeparator();
    addItem(actionMenu, "Signing", "&Signing...", {}, &MainWindow::EditSigning);

    BuildHelpMenu();

    fileListMenu_ = new QMenu(this);
    fileListMenu_->setObjectName("PopupMenu1");
    fileListMenu_->addAction(BoundMenuItem("AddFiles1", addInstallFiles_, fileListMenu_));
    fileListMenu_->addAction(BoundMenuItem("AddFolder1", addInstallFolder_, fileListMenu_));
    fileListMenu_->addAction(BoundMenuItem("RemoveFiles1", removeInstallFiles_, fileListMenu_));
    fileListMenu_->addAction(BoundMenuItem("AddNewFiles1", addNewFiles, fileListMenu_));
    QAction* copyVersion = MakeAction("Copyversioninformation1", "Copy version information", {},
                                      &MainWindow::CopyVersionInformation);
    fileListMenu_->addAction(copyVersion);
    connect(fileListView_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        fileListMenu_->popup(fileListView_->viewport()->mapToGlobal(at));
    });
}

void MainWindow::LoadStartup(const QString& executablePath) {
    startup_ = LoadStartupData(ToLocalBytes(executablePath));
    scriptLines_.Clear();
    ResetProject();
    FitGridToRows();
}

int MainWindow::GridHeightForRows() const {
    // Tall enough to show the rows without scrolling (all that Quarix knows, and a few
    // that fields.ini adds).
    constexpr int kMostRowsShown = 18;
    const int rows = std::min(setupModel_->rowCount(), kMostRowsShown);
    const int wanted = setupGrid_->horizontalHeader()->sizeHint().height() +
                       rows * setupGrid_->verticalHeader()->defaultSectionSize() +
                       2 * setupGrid_->frameWidth();
    return std::max(wanted, 161);
}

void MainWindow::FitGridToRows() {
    // The splitter gives the rest of the window to the file list.
    const int grid = GridHeightForRows();
    // Before the first showing the splitter has no height of its own yet.
    const int rest = splitter_->height() - grid - splitter_->handleWidth();
    splitter_->setSizes({grid, rest > 0 ? rest : 200});
}

void MainWindow::Run(void (MainWindow::*handler)()) {
    if (busy_) {
        return; // long work holds the project; the command is not taken
    }
    RunHandler(*dialogs_, [this, handler] { (this->*handler)(); });
}

void MainWindow::ChangeProject(const std::function<void()>& change) {
    // A new or reread project starts a new history: the old steps fit another project.
    undoStack_->clear();
    // Its files may have changed on the disk since their sizes were read.
    fileSummary_->Forget();
    setupModel_->ResetWith([&] { fileModel_->ResetWith(change); });
    // Until the caller says the project is its file's, it is a change of its own.
    undoStack_->resetClean();
    ShowSelectedFlags();
    // The keyboard starts on the first value, so typing fills in the name rather than
    // searching the captions.
    setupGrid_->setCurrentIndex(setupModel_->index(0, SetupRowsModel::Value));
}

void MainWindow::ResetProject() {
    ChangeProject([this] { ClearAll(project_, startup_); });
}

void MainWindow::GenerateScript() {
    setupGrid_->CommitPendingEdit();
    CreateScript(project_, startup_, scriptLines_);
}

void MainWindow::ImportScript() {
    ChangeProject([this] {
        OpenedScript opened = OpenScriptFile(scriptLines_, startup_, FolderOfBoundFile(), project_);
        boundHandEdits_ = std::move(opened.handEdits);
        boundDroppedLines_ = std::move(opened.droppedLines);
    });
}

} // namespace quarix
