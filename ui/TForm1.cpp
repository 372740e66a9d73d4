/*
 * Builds the main window and joins the project to its views. Two models wrap the project's setup
 * rows and files, the controls show those models, and shared actions carry the commands to
 * buttons, menus and shortcuts. Commands run through RunHandler, which puts the error box around
 * them. A change of the whole project goes through ChangeProject, so that both views and the flag
 * boxes follow it. Start-up data is loaded last, when the views are there to show it.
 */
#include "ui/TForm1.h"

#include "app/Startup.h"
#include "model/ClearAll.h"
#include "script/Generator.h"
#include "script/Import.h"
#include "ui/AppIcon.h"
#include "ui/DesktopLauncher.h"
#include "ui/DropFiles.h"
#include "ui/ErrorBox.h"
#include "ui/FileListModel.h"
#include "ui/QtUserDialogs.h"
#include "ui/SetupDelegate.h"
#include "ui/SetupGridView.h"
#include "ui/SetupRowsModel.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace quarix {

namespace {

// One width serves the panel's margin, the splitter's handle and the gap beside the file list.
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
    // A new action and a new button both start enabled, so only later changes need copying. With
    // the button as context, the connection ends when the button is deleted.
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
        // A menu shows the text after a tab in its shortcut column: the remove action gives
        // "Remove files", a tab and the name of the Delete key.
        item->setText(action->text() + '\t' +
                      action->shortcut().toString(QKeySequence::NativeText));
        item->setEnabled(action->isEnabled());
    };
    // The signal below reports later changes only, so the first caption and state are set by hand.
    showAction();
    QObject::connect(action, &QAction::changed, item, showAction);
    QObject::connect(item, &QAction::triggered, action, &QAction::trigger);
    return item;
}

} // namespace

TForm1::TForm1(const QString& executablePath, std::unique_ptr<UserDialogs> dialogs,
               std::unique_ptr<Launcher> launcher, QWidget* parent)
    : QMainWindow(parent), dialogs_(std::move(dialogs)), launcher_(std::move(launcher)) {
    setObjectName("Form1");
    setWindowTitle("QUARIX");
    setWindowIcon(AppIcon());
    resize(731, 517);
    // The real dialogs and launcher take this window as parent, so they can only be made here.
    // They come before the rest because the handlers dereference dialogs_.
    if (!dialogs_) {
        dialogs_ = std::make_unique<QtUserDialogs>(this);
    }
    if (!launcher_) {
        launcher_ = std::make_unique<DesktopLauncher>(this);
    }

    // Both models are built on parts of project_, so the project has to outlive them; the
    // destructor sees to that.
    setupModel_ = new SetupRowsModel(project_.setup, this);
    fileModel_ = new FileListModel(project_.files, this);
    // The order matters: the layout hands the models and the add and remove actions to its
    // controls, and the menus connect to the file list that the layout makes.
    BuildActions();
    BuildLayout();
    BuildMenus();

    // No member keeps this object; the destructor finds it again by its type.
    auto* dropFiles = new DropFiles(this);
    connect(dropFiles, &DropFiles::FilesDropped, this, [this](const QStringList& paths) {
        RunHandler(*dialogs_, [&] { StDropFiles1DropFiles(paths); });
    });

    // Start-up resets the models and measures the grid, so it needs everything above in place.
    RunHandler(*dialogs_, [&] { FormCreate(executablePath); });
}

TForm1::~TForm1() {
    // The views read the project, and their signals reach handlers that use the
    // dialogs: they go first, while the members they point at still exist.
    delete findChild<DropFiles*>();
    // Qt deletes child widgets only in the base destructor, after this class's members are gone,
    // hence the explicit deletes. The central widget goes before the models, since its views and
    // the grid's delegate were given them.
    delete centralWidget();
    delete setupModel_;
    delete fileModel_;
}

QAction* TForm1::MakeAction(const char* name, const QString& caption, const QKeySequence& shortcut,
                            void (TForm1::*handler)()) {
    auto* action = new QAction(caption, this);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    // Shortcuts work anywhere in the window, whichever control has the focus.
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, [this, handler] { Run(handler); });
    // Adding the action to the window makes its key work even if no menu of the menu bar holds it,
    // as with Insert and Delete. Without a key there is nothing to register.
    if (!shortcut.isEmpty()) {
        addAction(action);
    }
    return action;
}

void TForm1::BuildActions() {
    // These three have no key and get no menu item in BuildMenus. The add and remove actions
    // further down are shared by the side buttons and the popup menu.
    createScript_ = MakeAction("CreateScript", "Create Script", {}, &TForm1::CreateScriptExecute);
    analyzeScript_ =
        MakeAction("AnalyzeScript", "AnalyzeScript", {}, &TForm1::AnalyzeScriptExecute);
    clearAll_ = MakeAction("ClearAll", "ClearAll", {}, &TForm1::ClearAllExecute);
    // A value editor of the grid keeps Delete for its text: a line edit claims the
    // key before window shortcuts are looked at (ShortcutOverride).
    removeInstallFiles_ =
        MakeAction("RemoveInstallFiles", "Remove files", QKeySequence(Qt::Key_Delete),
                   &TForm1::RemoveInstallFilesExecute);
    addInstallFiles_ = MakeAction("AddInstallFiles", "Add files...", QKeySequence(Qt::Key_Insert),
                                  &TForm1::AddInstallFilesExecute);
}

void TForm1::BuildLayout() {
    auto* panel1 = new QWidget(this);
    panel1->setObjectName("Panel1");
    auto* panel1Layout = new QVBoxLayout(panel1);
    panel1Layout->setContentsMargins(kBorder, kBorder, kBorder, kBorder);
    setCentralWidget(panel1);

    auto* splitter1 = new QSplitter(Qt::Vertical, panel1);
    splitter1->setObjectName("Splitter1");
    splitter1->setHandleWidth(kBorder);
    splitter1->setChildrenCollapsible(false);
    panel1Layout->addWidget(splitter1);

    setup_ = new SetupGridView(splitter1);
    setup_->setObjectName("Setup");
    setup_->setModel(setupModel_);
    // A view does not take ownership of its delegate, so the grid is also passed as its parent.
    setup_->setItemDelegate(new SetupDelegate(*setupModel_, setup_));
    setup_->setSelectionMode(QAbstractItemView::SingleSelection);
    // CurrentChanged asks for an editor as soon as a cell becomes current. The Key column still
    // never opens one, because the model's flags() leaves out ItemIsEditable there.
    setup_->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::DoubleClicked |
                            QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    setup_->verticalHeader()->hide();
    // Fixed mode holds each row at the default height, here the font height plus 8 (16 gives 24).
    // FitGridToRows relies on that when it multiplies the height by the row count.
    setup_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setup_->verticalHeader()->setDefaultSectionSize(setup_->fontMetrics().height() + 8);
    setup_->horizontalHeader()->setStretchLastSection(true);
    setup_->horizontalHeader()->setSectionsClickable(false);
    setup_->setColumnWidth(SetupRowsModel::Key, 150);
    setup_->setWordWrap(false);
    setup_->setMinimumHeight(48);
    connect(static_cast<SetupDelegate*>(setup_->itemDelegate()), &SetupDelegate::EllipsisClicked,
            this, [this] { Run(&TForm1::SetupEditButtonClick); });

    auto* panel2 = new QWidget(splitter1);
    panel2->setObjectName("Panel2");
    auto* panel2Layout = new QHBoxLayout(panel2);
    panel2Layout->setContentsMargins(0, 0, 0, 0);
    panel2Layout->setSpacing(kBorder);

    fileList_ = new QTreeView(panel2);
    fileList_->setObjectName("FileList");
    fileList_->setModel(fileModel_);
    fileList_->setRootIsDecorated(false);
    fileList_->setItemsExpandable(false);
    fileList_->setUniformRowHeights(true);
    fileList_->setAlternatingRowColors(true);
    fileList_->setAllColumnsShowFocus(true);
    fileList_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    fileList_->setSelectionBehavior(QAbstractItemView::SelectRows);
    fileList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The view does not sort by itself: a header click goes to FileListColumnClick, which sorts
    // the model by the window's own sort state.
    fileList_->setSortingEnabled(false);
    fileList_->setContextMenuPolicy(Qt::CustomContextMenu);
    QHeaderView* header = fileList_->header();
    // The file name takes the width that the two fixed 60-pixel columns leave, so the last section
    // must not stretch too. Sections can be set by index only because setModel has already run.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(FileListModel::Filename, QHeaderView::Stretch);
    header->setSectionResizeMode(FileListModel::Shortcut, QHeaderView::Fixed);
    header->setSectionResizeMode(FileListModel::Uninstall, QHeaderView::Fixed);
    header->resizeSection(FileListModel::Shortcut, 60);
    header->resizeSection(FileListModel::Uninstall, 60);
    header->setSectionsClickable(true);
    header->setSectionsMovable(false);
    connect(header, &QHeaderView::sectionClicked, this,
            [this](int column) { RunHandler(*dialogs_, [&] { FileListColumnClick(column); }); });
    // setModel gives the view a new selection model, so this connection has to come after it.
    connect(fileList_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { Run(&TForm1::FileListSelectItem); });
    panel2Layout->addWidget(fileList_, 1);

    auto* side = new QWidget(panel2);
    // As wide as the buttons and captions need in the desktop's font, at least the
    // width of the classic layout.
    side->setMinimumWidth(kSideWidth);
    side->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->setSpacing(6);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(5);
    addFiles_ = BoundButton("AddFiles", addInstallFiles_, side);
    button3_ = BoundButton("Button3", removeInstallFiles_, side);
    buttons->addWidget(addFiles_);
    buttons->addWidget(button3_);
    buttons->addStretch(1);
    sideLayout->addLayout(buttons);

    checkBox1_ = new QCheckBox("Shortcut in the startmenu", side);
    checkBox1_->setObjectName("CheckBox1");
    checkBox1_->setToolTip("There will be a shortcut created in the startmenu for this file.");
    // No file is selected yet; FileListSelectItem enables both boxes when exactly one is.
    checkBox1_->setEnabled(false);
    checkBox2_ = new QCheckBox("This file can be uninstalled", side);
    checkBox2_->setObjectName("CheckBox2");
    checkBox2_->setToolTip("When the user uninstall the program. This file will be left in the "
                           "directory. This is normally done for configuration and data files.");
    checkBox2_->setEnabled(false);
    // clicked() comes only from the user's toggle, never from setChecked().
    connect(checkBox1_, &QCheckBox::clicked, this,
            [this](bool checked) { RunHandler(*dialogs_, [&] { CheckBox1Click(checked); }); });
    connect(checkBox2_, &QCheckBox::clicked, this,
            [this](bool checked) { RunHandler(*dialogs_, [&] { CheckBox2Click(checked); }); });
    sideLayout->addWidget(checkBox1_);
    sideLayout->addWidget(checkBox2_);
    sideLayout->addStretch(1);
    panel2Layout->addWidget(side, 0);

    // These calls fix the order in the splitter, grid at 0 and file area at 1. The stretch factors
    // and sizes below go by those positions.
    splitter1->addWidget(setup_);
    splitter1->addWidget(panel2);
    // The grid keeps its height when the window grows; the file area takes the rest.
    splitter1->setStretchFactor(0, 0);
    splitter1->setStretchFactor(1, 1);
    // A first split only: FitGridToRows sets the sizes again once the rows are loaded, with 161 as
    // the grid's least share.
    splitter1->setSizes({161, 200});
    splitter1_ = splitter1;

    // Each call places its second control right after its first, so the chain must be set from
    // front to back.
    setTabOrder(setup_, addFiles_);
    setTabOrder(addFiles_, button3_);
    setTabOrder(button3_, fileList_);
    setTabOrder(fileList_, checkBox1_);
    setTabOrder(checkBox1_, checkBox2_);
}

void TForm1::BuildMenus() {
    QMenuBar* mainMenu1 = menuBar();
    mainMenu1->setObjectName("MainMenu1");

    QMenu* file1 = mainMenu1->addMenu("&File");
    file1->setObjectName("File1");
    auto addItem = [this](QMenu* menu, const char* name, const QString& caption,
                          const QKeySequence& shortcut, void (TForm1::*handler)()) {
        QAction* item = MakeAction(name, caption, shortcut, handler);
        menu->addAction(item);
        return item;
    };
    addItem(file1, "New1", "&New", QKeySequence(Qt::CTRL | Qt::Key_N), &TForm1::New1Click);
    addItem(file1, "Open1", "&Open...", QKeySequence(Qt::CTRL | Qt::Key_O), &TForm1::Open1Click);
    addItem(file1, "Save2", "&Save", QKeySequence(Qt::CTRL | Qt::Key_S), &TForm1::Save2Click);
    addItem(file1, "Save1", "Save &as...", {}, &TForm1::Save1Click);

    QMenu* action1 = mainMenu1->addMenu("&Action");
    action1->setObjectName("Action1");
    addItem(action1, "ViewScript", "&View Script", {}, &TForm1::ViewScriptClick);
    addItem(action1, "CreateExecutable", "&Create Executable", QKeySequence(Qt::Key_F9),
            &TForm1::CreateExecutableClick);

    // "About" is a top-level item without a submenu: choosing it runs the command.
    QAction* about1 =
        MakeAction("About1", "A&bout", QKeySequence(Qt::Key_F1), &TForm1::About1Click);
    mainMenu1->addAction(about1);

    popupMenu1_ = new QMenu(this);
    popupMenu1_->setObjectName("PopupMenu1");
    popupMenu1_->addAction(BoundMenuItem("AddFiles1", addInstallFiles_, popupMenu1_));
    popupMenu1_->addAction(BoundMenuItem("RemoveFiles1", removeInstallFiles_, popupMenu1_));
    QAction* copyVersion = MakeAction("Copyversioninformation1", "Copy version information", {},
                                      &TForm1::Copyversioninformation1Click);
    popupMenu1_->addAction(copyVersion);
    connect(fileList_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // A scroll area reports this point in viewport coordinates. Mapping it from the tree
        // itself would put the menu too high by the height of the header.
        popupMenu1_->popup(fileList_->viewport()->mapToGlobal(at));
    });
}

void TForm1::FormCreate(const QString& executablePath) {
    // The start-up data comes first because ClearAll is given it, and the grid is fitted last
    // because it counts the rows that result.
    startup_ = LoadStartupData(executablePath.toLocal8Bit().toStdString());
    scriptLines_.Clear();
    ClearAllExecute();
    FitGridToRows();
}

void TForm1::FitGridToRows() {
    // The grid opens tall enough to show its rows without scrolling (up to a dozen);
    // the splitter gives the rest of the window to the file list.
    constexpr int kMostRowsShown = 12;
    const int rows = std::min(setupModel_->rowCount(), kMostRowsShown);
    // With a header of 24, rows of 24 and a frame of 1, 8 rows want 24 + 192 + 2 = 218. 3 rows
    // want 98 and are raised to 161, and 20 rows count as 12 and want 314.
    const int wanted = setup_->horizontalHeader()->sizeHint().height() +
                       rows * setup_->verticalHeader()->defaultSectionSize() +
                       2 * setup_->frameWidth();
    splitter1_->setSizes({std::max(wanted, 161), 200});
}

void TForm1::Run(void (TForm1::*handler)()) {
    RunHandler(*dialogs_, [this, handler] { (this->*handler)(); });
}

void TForm1::ChangeProject(const std::function<void()>& change) {
    // The change runs inside both models' ResetWith calls, so the setup grid is not told to read
    // rows while they are being replaced. This path records no undo step in the setup model.
    setupModel_->ResetWith([&] { fileModel_->ResetWith(change); });
    // A model reset clears the selection without a selectionChanged signal, so the flag boxes have
    // to be refreshed by hand.
    FileListSelectItem();
}

void TForm1::ClearAllExecute() {
    ChangeProject([this] { ClearAll(project_, startup_); });
}

void TForm1::CreateScriptExecute() {
    // Text in an open editor is not yet in the project; without this step the script would be made
    // from the old value.
    setup_->CommitPendingEdit();
    CreateScript(project_, startup_, scriptLines_);
}

void TForm1::AnalyzeScriptExecute() {
    // The opposite direction to CreateScriptExecute: the project is filled from scriptLines_, so
    // the lines must be loaded before this runs.
    ChangeProject([this] { AnalyzeScript(scriptLines_, startup_, project_); });
}

} // namespace quarix
