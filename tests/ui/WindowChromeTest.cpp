// The flags as check boxes, the toolbar, the status bar, the last build, the Help menu
// and the accessible names, on the real main window.
#include "tests/ui/support/WindowFixture.h"
#include "ui/CompileWindow.h"
#include "ui/FileListModel.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QTreeView>
#include <QUndoStack>

#include <filesystem>

using namespace quarix;
using namespace quarix::testing;

namespace {

// Sends keys and triggers actions on the main window, then compares what the views show with the
// stored project, the undo stack and the status bar. Builds are tested in two ways: with the
// fixture's default launcher the test ends a build itself by calling the callback of the recorded
// request, while with desktop launching F9 opens a real compile window. File counts are polled
// after a change because they may follow later, whereas build texts are compared as soon as the
// build has ended.
constexpr int kCompileTimeoutMs = 60000;

// The flags of each row as "shortcut|uninstall", read through the check boxes.
QStringList CheckedFlags(QTreeView& list) {
    QStringList rows;
    const QAbstractItemModel& model = *list.model();
    // A cell without a check state gives an invalid variant, which converts to Unchecked and reads
    // "off"; whether a cell is a check box at all has to be tested through its flags.
    auto box = [&](int row, int column) {
        return model.index(row, column).data(Qt::CheckStateRole).value<Qt::CheckState>() ==
                       Qt::Checked
                   ? QStringLiteral("on")
                   : QStringLiteral("off");
    };
    for (int row = 0; row < model.rowCount(); ++row) {
        rows.append(box(row, FileListModel::Shortcut) + "|" + box(row, FileListModel::Uninstall));
    }
    return rows;
}

// Makes a cell the current one without changing the selection, as Ctrl+arrows do.
void MakeCurrent(QTreeView& list, int row, int column) {
    // The view's own setCurrentIndex() would also select the cell's row and so destroy the
    // selection of several rows that the Space tests depend on.
    list.selectionModel()->setCurrentIndex(list.model()->index(row, column),
                                           QItemSelectionModel::NoUpdate);
}

QString StatusText(MainWindow& form, const char* name) {
    return form.findChild<QLabel*>(name)->text();
}

// Yields null for an unknown name, and most callers use the result unchecked, so the names passed
// in must match the object names in the window.
QAction* ActionOf(MainWindow& form, const char* name) {
    return form.findChild<QAction*>(name);
}

} // namespace

class WindowChromeTest : public QObject {
    Q_OBJECT

private slots:
    void typingAtLaunchFillsInTheName() {
        WindowFixture window;
        QVERIFY(window.ShowActive());
        // The window must give the grid the focus by itself: nothing here clicks or tabs into it.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(&window.Setup()));
        // Not a search of the captions ("D" would jump to "Desktop Shortcut").
        for (const char letter : std::string("Demo")) {
            // The focus widget is asked for anew with each letter, since the first one opens a
            // cell editor that takes the focus and must receive the rest.
            QTest::keyClicks(QApplication::focusWidget(), QString(QChar(letter)));
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Qt's delegates commit on Return through a queued call, so the value reaches the project
        // only once the event loop has run.
        QTRY_COMPARE(window.Form().CurrentProject().setup.Read("Application Name"), "Demo");
    }

    void flagCellsAreCheckBoxesThatKeepTheirText() {
        WindowFixture window;
        window.AddFiles({"/p/app.exe", "/p/app.ini"});
        const QAbstractItemModel& model = *window.FileList().model();
        for (const int column : {FileListModel::Shortcut, FileListModel::Uninstall}) {
            const QModelIndex cell = model.index(0, column);
            // Checkable but not editable: the cell toggles and never opens a text editor for the
            // word behind it.
            QVERIFY(cell.flags().testFlag(Qt::ItemIsUserCheckable));
            QVERIFY(!cell.flags().testFlag(Qt::ItemIsEditable));
            QVERIFY(cell.data(Qt::DisplayRole).toString().isEmpty()); // only the box shows
        }
        QVERIFY(!model.index(0, FileListModel::Folder).flags().testFlag(Qt::ItemIsUserCheckable));
        QCOMPARE(CheckedFlags(window.FileList()), (QStringList{"on|on", "off|off"}));
        // The script keeps its words.
        QCOMPARE(window.FileRows(), (QStringList{"/p/app.exe|yes|yes", "/p/app.ini|no|no"}));

        // A click on a box changes that row only, as one step.
        QAbstractItemModel& editable = *window.FileList().model();
        // The same call the delegate makes when a box is clicked. The check state is turned into
        // the stored word, so "no" becomes "yes" in row 1 while its other flag stays.
        QVERIFY(editable.setData(editable.index(1, FileListModel::Shortcut), Qt::Checked,
                                 Qt::CheckStateRole));
        QCOMPARE(window.FileRows(), (QStringList{"/p/app.exe|yes|yes", "/p/app.ini|yes|no"}));
        QVERIFY(window.Form().IsModified());
        window.Form().findChild<QUndoStack*>("UndoStack")->undo();
        QCOMPARE(window.FileRows(), (QStringList{"/p/app.exe|yes|yes", "/p/app.ini|no|no"}));
    }

    void spaceSetsTheCurrentColumnsFlagOnEverySelectedRow() {
        WindowFixture window;
        QVERIFY(window.ShowActive());
        // The four extensions start with different flags, so every Space below meets rows that
        // must change and rows that already have the wanted value.
        window.AddFiles({"/p/a.exe", "/p/b.ini", "/p/c.dat", "/p/d.txt"});
        QTreeView& list = window.FileList();
        list.setFocus();
        QCOMPARE(CheckedFlags(list), (QStringList{"on|on", "off|off", "off|on", "on|on"}));

        auto* undo = window.Form().findChild<QUndoStack*>("UndoStack");
        // The index is compared rather than the count, because undoing moves the index back while
        // the undone steps still count.
        const int before = undo->index();

        // The current cell is checked: Space clears the column on the three selected rows.
        window.SelectFileRows({0, 1, 2});
        MakeCurrent(list, 0, FileListModel::Shortcut);
        // The new value comes from the current cell and is not a toggle per row: shortcuts on,
        // off, off become off, off, off, where toggling would give off, on, on. Row 3 is not
        // selected and keeps its own.
        QTest::keyClick(&list, Qt::Key_Space);
        QCOMPARE(CheckedFlags(list), (QStringList{"off|on", "off|off", "off|on", "on|on"}));
        // The current cell is clear: Space sets the column, the other column untouched.
        MakeCurrent(list, 1, FileListModel::Uninstall);
        QTest::keyClick(&list, Qt::Key_Space);
        QCOMPARE(CheckedFlags(list), (QStringList{"off|on", "off|on", "off|on", "on|on"}));
        // The boxes beside the list follow.
        QCOMPARE(window.Form().findChild<QCheckBox*>("CheckBox1")->checkState(), Qt::Unchecked);
        QCOMPARE(window.Form().findChild<QCheckBox*>("CheckBox2")->checkState(), Qt::Checked);

        // Each Space is one step back.
        QCOMPARE(undo->index(), before + 2);
        // Takes back the uninstall step. Only row 1 changes, as rows 0 and 2 had that flag before;
        // an undo that simply cleared the column would be caught here.
        undo->undo();
        QCOMPARE(CheckedFlags(list), (QStringList{"off|on", "off|off", "off|on", "on|on"}));
        undo->undo();
        QCOMPARE(CheckedFlags(list), (QStringList{"on|on", "off|off", "off|on", "on|on"}));
        QCOMPARE(undo->index(), before);

        // On a cell that is no check box Space is the view's own: no flag changes.
        MakeCurrent(list, 0, FileListModel::Filename);
        QTest::keyClick(&list, Qt::Key_Space);
        QCOMPARE(CheckedFlags(list), (QStringList{"on|on", "off|off", "off|on", "on|on"}));

        // A current row outside the selection changes alone, as a spreadsheet's cell does.
        window.SelectFileRows({0, 1});
        // After the two undos row 3 is on|on. Only its shortcut may go off, although rows 0 and 1
        // are the selected ones.
        MakeCurrent(list, 3, FileListModel::Shortcut);
        QTest::keyClick(&list, Qt::Key_Space);
        QCOMPARE(CheckedFlags(list), (QStringList{"on|on", "off|off", "off|on", "off|on"}));
    }

    // A plain QTreeView that selects whole rows scrolls sideways on Left and Right instead of
    // stepping from column to column, so this movement has to be provided and kept.
    void theArrowKeysReachTheFlagColumns() {
        WindowFixture window;
        QVERIFY(window.ShowActive());
        window.AddFiles({"/p/a.dat", "/p/b.dat"});
        QTreeView& list = window.FileList();
        list.setFocus();
        QTest::keyClick(&list, Qt::Key_Home);
        // Shift extends the selection to the second row, which gives the later Space two rows to
        // work on.
        QTest::keyClick(&list, Qt::Key_Down, Qt::ShiftModifier);
        // Starting in column 0, as many steps are needed as the column's number.
        for (int i = 0; i < FileListModel::Shortcut; ++i) {
            QTest::keyClick(&list, Qt::Key_Right);
        }
        QCOMPARE(list.currentIndex().column(), int(FileListModel::Shortcut));
        QCOMPARE(list.selectionModel()->selectedRows().size(), 2); // the selection stays
        // Both files start as off|on. The current shortcut is off, so Space sets it on both rows;
        // in the next column the current flag is on, so the second Space clears it on both.
        QTest::keyClick(&list, Qt::Key_Space);
        QCOMPARE(CheckedFlags(list), (QStringList{"on|on", "on|on"}));
        QTest::keyClick(&list, Qt::Key_Right);
        QTest::keyClick(&list, Qt::Key_Right); // the last column: it stays there
        QCOMPARE(list.currentIndex().column(), int(FileListModel::Uninstall));
        QTest::keyClick(&list, Qt::Key_Space);
        QCOMPARE(CheckedFlags(list), (QStringList{"on|off", "on|off"}));
        QTest::keyClick(&list, Qt::Key_Left);
        QCOMPARE(list.currentIndex().column(), int(FileListModel::Shortcut));
    }

    void spaceOnManyRowsIsOneSignalAndOneStep() {
        WindowFixture window;
        QVERIFY(window.ShowActive());
        QStringList paths;
        // Large enough to make work done once per row show: a signal for each row would have every
        // listener run 20000 times.
        for (int i = 0; i < 20000; ++i) {
            paths.append(QStringLiteral("/p/file%1.dat").arg(i));
        }
        window.AddFiles(paths);
        QTreeView& list = window.FileList();
        list.setFocus();
        list.selectAll();
        MakeCurrent(list, 0, FileListModel::Uninstall);
        auto* undo = window.Form().findChild<QUndoStack*>("UndoStack");
        const int steps = undo->count();
        // The spy is attached after the files are added and selected, so it counts only what Space
        // causes.
        QSignalSpy changes(list.model(), &QAbstractItemModel::dataChanged);
        QTest::keyClick(&list, Qt::Key_Space);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(undo->count(), steps + 1);
        // The last file is looked at to show that the one signal and the one step really cover the
        // list down to its end.
        QCOMPARE(window.Form().CurrentProject().files.back().uninstall, "no");
    }

    // Qt Test pairs this with the test of the same name without _data and runs that test once per
    // row, each time with a new window. The tip carries the shortcut in brackets, and none where
    // the command has no key, as for the folder.
    void theToolbarHoldsTheCommandsWithTheirShortcuts_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("tip");
        QTest::newRow("new") << "New1"
                             << "New (Ctrl+N)";
        QTest::newRow("open") << "Open1"
                              << "Open (Ctrl+O)";
        QTest::newRow("save") << "Save2"
                              << "Save (Ctrl+S)";
        QTest::newRow("add files") << "AddInstallFiles"
                                   << "Add files (Ins)";
        QTest::newRow("add folder") << "AddInstallFolder"
                                    << "Add folder";
        QTest::newRow("check") << "CheckProject"
                               << "Check Project (Ctrl+K)";
        QTest::newRow("build") << "CreateExecutable"
                               << "Create Executable (F9)";
    }

    void theToolbarHoldsTheCommandsWithTheirShortcuts() {
        QFETCH(QString, action);
        QFETCH(QString, tip);
        WindowFixture window;
        auto* toolBar = window.Form().findChild<QToolBar*>("MainToolBar");
        QVERIFY(toolBar != nullptr);
        QAction* command = ActionOf(window.Form(), qPrintable(action));
        // Also catches a wrong action name: the lookup then gives null, which the toolbar does not
        // contain, and the test ends before the pointer is used.
        QVERIFY(toolBar->actions().contains(command));
        QCOMPARE(command->toolTip(), tip);
        QVERIFY(!command->icon().isNull());
        // An icon made from a missing file is not null itself; only asking it for a pixmap shows
        // that there is nothing to draw.
        QVERIFY(!command->icon().pixmap(22, 22).isNull());
        QVERIFY(!command->statusTip().isEmpty());
    }

    void menuItemsTellWhatTheyDoInTheStatusBar() {
        WindowFixture window;
        for (const char* name :
             {"New1", "Open1", "Save2", "Save1", "Quit1", "ViewScript", "CreateExecutable",
              "CheckProject", "Signing", "ShowLastBuildOutput", "OpenInstallerFolder", "Handbook",
              "WhatsThis", "About1", "Copyversioninformation1"}) {
            QVERIFY2(!ActionOf(window.Form(), name)->statusTip().isEmpty(), name);
        }
        // Qt sends this event when the pointer rests on a menu item. Sending it straight to the
        // window tests the way to the status bar without opening a menu.
        QStatusTipEvent tip(ActionOf(window.Form(), "CheckProject")->statusTip());
        QApplication::sendEvent(&window.Form(), &tip);
        QCOMPARE(window.Form().statusBar()->currentMessage(),
                 "List what would make the build fail or the installer wrong");
    }

    void theStatusBarCountsFilesFoldersAndSize() {
        WindowFixture window;
        QCOMPARE(StatusText(window.Form(), "FilesStatus"), "No files");
        const TempDir& folder = window.ProgramFolder();
        // 1500 and 500 bytes make 2000, shown as 2.0 kB; with the first file gone, the remaining
        // 500 are shown in plain bytes.
        window.AddFiles({Q(folder.Write("a.dat", std::string(1500, 'a'))),
                         Q(folder.Write("b.dat", std::string(500, 'b')))});
        QTRY_COMPARE(StatusText(window.Form(), "FilesStatus"), "2 files in 1 folder, 2.0 kB");
        QAbstractItemModel& model = *window.FileList().model();
        // Moves only the second file to another target folder, so the folder count rises to 2
        // while files and size stay.
        QVERIFY(model.setData(model.index(1, FileListModel::Folder), "docs"));
        QTRY_COMPARE(StatusText(window.Form(), "FilesStatus"), "2 files in 2 folders, 2.0 kB");
        // A file that is not on the disk still counts as a file, but adds nothing to the size and
        // is told in brackets.
        window.AddFiles({Q(folder.File("gone.dat"))});
        QTRY_COMPARE(StatusText(window.Form(), "FilesStatus"),
                     "3 files in 2 folders, 2.0 kB (1 not found)");
        // Row 0 is the file of 1500 bytes. What stays is the one in docs and the missing one in
        // the other folder, hence still 2 folders.
        window.SelectFileRows({0});
        Trigger(window.Form(), "RemoveInstallFiles");
        QTRY_COMPARE(StatusText(window.Form(), "FilesStatus"),
                     "2 files in 2 folders, 500 bytes (1 not found)");
        // The project has been changed, so New asks about it; the answer must be queued before the
        // command runs.
        window.Dialogs().saveChangesAnswers.push_back(SaveChoice::Discard);
        Trigger(window.Form(), "New1");
        QTRY_COMPARE(StatusText(window.Form(), "FilesStatus"), "No files");
    }

    void theStatusBarTellsTheLastBuildAndOpensItsFolder() {
        WindowFixture window;
        window.SetName("Demo");
        window.SetValue("Application Version", "1.0");
        window.AddFiles({Q(window.ProgramFolder().Write("app.exe", "MZ"))});
        // With name, version, a file that exists and a saved script, the build can start at once
        // and needs no dialog.
        window.SaveAs(window.ProgramFolder().File("demo.nsi"));
        QCOMPARE(StatusText(window.Form(), "BuildStatus"), "Not built yet");
        QVERIFY(!ActionOf(window.Form(), "ShowLastBuildOutput")->isEnabled());
        QVERIFY(!ActionOf(window.Form(), "OpenInstallerFolder")->isEnabled());

        Trigger(window.Form(), "CreateExecutable");
        QCOMPARE(window.Launcher().compilerStarts.size(), size_t(1));
        // Refers to the request kept by the launcher. Its callback is what a compile window would
        // call at the end of a build, so the test can report any result without makensis.
        const CompileRequest& request = window.Launcher().compilerStarts.front();
        QVERIFY(request.ended);
        const QString installer = Q(window.ProgramFolder().File("Demo 1.0 Setup.exe"));
        const QDateTime now = QDateTime::currentDateTime();
        request.ended(BuildRecord{true, request.scriptPath, installer, "Installer created.",
                                  "makensis said this\nInstaller created.", now});
        // Formatted from the time put into the record and not from the clock, so a minute that
        // passes meanwhile does not matter.
        const QString time = QLocale().toString(now.time(), QLocale::ShortFormat);
        QCOMPARE(StatusText(window.Form(), "BuildStatus"), "Built Demo 1.0 Setup.exe at " + time);
        QVERIFY(ActionOf(window.Form(), "OpenInstallerFolder")->isEnabled());
        Trigger(window.Form(), "OpenInstallerFolder");
        // The folder is opened, not the installer itself.
        QCOMPARE(window.Launcher().documents, QStringList{QFileInfo(installer).absolutePath()});

        Trigger(window.Form(), "ShowLastBuildOutput");
        auto* output = window.Form().findChild<QDialog*>("LastBuildOutput");
        QVERIFY(output != nullptr && output->isVisible());
        QCOMPARE(output->findChild<QPlainTextEdit*>("Output")->toPlainText(),
                 "makensis said this\nInstaller created.");

        // A failed build: no folder to open, and the output window shows the new build.
        const QDateTime yesterday = now.addDays(-1);
        // Calling the callback again reports a further build. It has no installer path, so the
        // text names the script instead, and being from another day it shows the date as well as
        // the time.
        request.ended(BuildRecord{false, request.scriptPath, {}, "Failed.", "error", yesterday});
        QCOMPARE(StatusText(window.Form(), "BuildStatus"),
                 "Build failed at " + QLocale().toString(yesterday, QLocale::ShortFormat) +
                     " (demo.nsi)");
        QVERIFY(!ActionOf(window.Form(), "OpenInstallerFolder")->isEnabled());
        // The window with the old output has to disappear by itself. It may be deleted only when
        // the event loop runs, hence the wait; otherwise the next lookup could find the old one.
        QTRY_VERIFY(window.Form().findChild<QDialog*>("LastBuildOutput") == nullptr);
        Trigger(window.Form(), "ShowLastBuildOutput");
        QCOMPARE(window.Form()
                     .findChild<QDialog*>("LastBuildOutput")
                     ->findChild<QPlainTextEdit*>("Output")
                     ->toPlainText(),
                 "error");
    }

    void aRealBuildsOutputOpensAgainAfterItsWindowIsClosed() {
        WindowFixture window({}, {}, WindowFixture::Launching::Desktop);
        if (window.Form().Startup().NsisDir.empty()) {
            QSKIP("makensis not found");
        }
        QVERIFY(window.ShowActive());
        window.SetName("Demo");
        window.SetValue("Application Version", "1.0");
        window.AddFiles({Q(window.ProgramFolder().Write("app.exe", "MZ"))});
        // The project was never saved, so building asks for a file first.
        window.Dialogs().saveAnswers.push_back(Q(window.ProgramFolder().File("demo.nsi")));
        QTest::keyClick(&window.FileList(), Qt::Key_F9);
        QList<CompileWindow*> compiles = window.Form().findChildren<CompileWindow*>();
        QCOMPARE(compiles.size(), 1);
        // Turns null when the window is deleted, which is how the test learns below that closing
        // also destroys it.
        QPointer<CompileWindow> compile = compiles[0];
        // Both conditions count: the process may have stopped while the text still says that it
        // compiles, and the status is read right after this.
        QTRY_VERIFY_WITH_TIMEOUT(!compile->IsRunning() && compile->StatusText() != "Compiling...",
                                 kCompileTimeoutMs);
        // Copied now, because the compile window is gone by the time the last comparison needs the
        // text.
        const QString status = compile->StatusText();
        QVERIFY2(status.startsWith("Installer created"), qPrintable(status));
        QVERIFY(
            StatusText(window.Form(), "BuildStatus").startsWith("Built Demo 1.0 Setup.exe at "));
        QCOMPARE(window.Form().findChild<QLabel*>("BuildStatus")->toolTip(), status);
        compile->close();
        QTRY_VERIFY(compile.isNull());

        // The compile window no longer exists, so the output has to come from the record the main
        // window kept, ending with the same status line.
        Trigger(window.Form(), "ShowLastBuildOutput");
        auto* output = window.Form().findChild<QDialog*>("LastBuildOutput");
        QVERIFY(output != nullptr);
        const QString text = output->findChild<QPlainTextEdit*>("Output")->toPlainText();
        QVERIFY(text.contains("makensis") || text.contains("MakeNSIS"));
        QVERIFY(text.endsWith(status));
    }

    void aRefusedBuildIsAFailedOne() {
        WindowFixture window({}, {}, WindowFixture::Launching::Desktop);
        QVERIFY(window.ShowActive());
        window.SetName("Demo");
        window.SetValue("Application Version", "1.0");
        // The listed file does not exist, so the build is refused before a compiler starts. That
        // is why this test needs neither makensis nor a wait, yet the refusal must still leave a
        // record with output to show.
        window.AddFiles({Q(window.ProgramFolder().File("gone.exe"))});
        window.Dialogs().saveAnswers.push_back(Q(window.ProgramFolder().File("demo.nsi")));
        QTest::keyClick(&window.FileList(), Qt::Key_F9);
        QVERIFY2(StatusText(window.Form(), "BuildStatus").startsWith("Build failed at "),
                 qPrintable(StatusText(window.Form(), "BuildStatus")));
        QVERIFY(StatusText(window.Form(), "BuildStatus").endsWith("(demo.nsi)"));
        QVERIFY(ActionOf(window.Form(), "ShowLastBuildOutput")->isEnabled());
    }

    void f1OpensTheHandbookBesideTheProgram() {
        WindowFixture window;
        QVERIFY(window.ShowActive());
        // Not there: the message names where it belongs, and nothing is opened.
        QTest::keyClick(&window.FileList(), Qt::Key_F1);
        QVERIFY(window.Launcher().documents.isEmpty());
        QCOMPARE(window.Dialogs().warnings.size(), size_t(1));
        QVERIFY2(window.Dialogs().warnings[0].text.contains("share/doc/quarix/guide.html"),
                 qPrintable(window.Dialogs().warnings[0].text));
        QCOMPARE(window.Dialogs().modalRuns, 0); // not the About box

        // Creating the guide while the window is open shows that F1 looks for it at each press and
        // does not remember the earlier miss.
        std::filesystem::create_directory(window.ProgramFolder().File("docs"));
        const std::string guide = window.ProgramFolder().Write("docs/guide.html", "<html/>");
        QTest::keyClick(&window.FileList(), Qt::Key_F1);
        QCOMPARE(window.Launcher().documents, QStringList{Q(guide)});

        // A guide that no program opens is told too.
        window.Launcher().openSucceeds = false;
        Trigger(window.Form(), "Handbook");
        // The warnings add up over the test, so the second one belongs to the guide that could not
        // be opened.
        QCOMPARE(window.Dialogs().warnings.size(), size_t(2));
        QVERIFY(window.Dialogs().warnings[1].text.contains(Q(guide)));
    }

    void theHelpMenuHoldsHandbookWhatsThisAndAbout() {
        WindowFixture window;
        auto* help = window.Form().findChild<QMenu*>("Help1");
        QVERIFY(help != nullptr);
        QStringList names;
        for (const QAction* item : help->actions()) {
            // Separators are left out, so they may be moved freely, while the order of the
            // commands is fixed by the comparison.
            if (!item->isSeparator()) {
                names.append(item->objectName());
            }
        }
        QCOMPARE(names, (QStringList{"Handbook", "WhatsThis", "About1"}));
        for (const char* control : {"Setup", "FileList", "AddFiles", "AddFolder", "Button3",
                                    "CheckBox1", "CheckBox2", "FilesStatus", "BuildStatus"}) {
            QVERIFY2(!window.Form().findChild<QWidget*>(control)->whatsThis().isEmpty(), control);
        }
    }

    void everyViewAndOutputHasAnAccessibleName() {
        WindowFixture window({}, {}, WindowFixture::Launching::Desktop);
        QVERIFY(window.ShowActive());
        window.SetName("Demo");
        window.SetValue("Application Version", "1.0");
        // The missing file makes both the build and the project check report problems, so that
        // their lists exist when the widgets are gathered.
        window.AddFiles({Q(window.ProgramFolder().File("gone.exe"))});
        window.Dialogs().saveAnswers.push_back(Q(window.ProgramFolder().File("demo.nsi")));
        QTest::keyClick(&window.FileList(), Qt::Key_F9); // a compile window with problems
        Trigger(window.Form(), "CheckProject");
        Trigger(window.Form(), "ShowLastBuildOutput");
        int seen = 0;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            QList<QWidget*> widgets = top->findChildren<QWidget*>();
            // findChildren() leaves out the widget it is called on, so the window itself is added.
            widgets.append(top);
            for (QWidget* widget : widgets) {
                if (qobject_cast<QAbstractItemView*>(widget) == nullptr &&
                    qobject_cast<QPlainTextEdit*>(widget) == nullptr &&
                    qobject_cast<QToolBar*>(widget) == nullptr) {
                    continue;
                }
                // A header is an item view too, with the table or tree as its parent; it is passed
                // over because the view around it carries the name.
                if (widget->parentWidget() != nullptr &&
                    qobject_cast<QAbstractItemView*>(widget->parentWidget()) != nullptr) {
                    continue; // a cell's editor or a header's own part
                }
                ++seen;
                QVERIFY2(!widget->accessibleName().isEmpty(),
                         qPrintable(top->objectName() + "/" + widget->objectName() + " " +
                                    widget->metaObject()->className()));
            }
        }
        // Without a lower bound the loop would also pass if a window failed to open and there was
        // little or nothing to check.
        QVERIFY(seen >= 6); // grid, list, toolbar, compile output, problems (twice), output
    }
};

QTEST_MAIN(WindowChromeTest)
#include "WindowChromeTest.moc"
