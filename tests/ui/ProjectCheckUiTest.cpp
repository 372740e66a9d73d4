// The project check in the window: Action > Check Project, and Create Executable, which
// compiles nothing while the check finds errors and only one compile per script at once.
#include "tests/ui/support/WindowFixture.h"
#include "ui/CompileWindow.h"
#include "ui/ProblemList.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <algorithm>
#include <filesystem>

using namespace quarix;
using namespace quarix::testing;

namespace {

// Runs the project check and Create Executable through keys, menu actions and mouse clicks, then
// reads the resulting ProblemList. Each test fills in just enough of the project to leave the
// problems it is about, and queues answers for the file, folder and question dialogs before the
// action that needs them. The window is shown and made active first, because key presses and
// clicks depend on it. Where a compile matters, FakeMakensis stands in front of the real compiler
// and counts its runs; one test uses the real makensis and is skipped when there is none.
constexpr int kCompileTimeoutMs = 60000;

// The list's entries as "Severity|Where".
QStringList Entries(const ProblemList& list) {
    QStringList entries;
    for (int row = 0; row < list.RowCount(); ++row) {
        entries.append(list.Text(row, ProblemList::SeverityColumn) + "|" +
                       list.Text(row, ProblemList::PlaceColumn));
    }
    return entries;
}

// The row whose place reads `where`; -1 when there is none.
int EntryAt(const ProblemList& list, const QString& where) {
    // The first match from the top wins. A result of -1 can go straight to DoubleClick, which
    // refuses negative rows.
    for (int row = 0; row < list.RowCount(); ++row) {
        if (list.Text(row, ProblemList::PlaceColumn) == where) {
            return row;
        }
    }
    return -1;
}

// Reports failure by its result instead of failing the test itself, so callers wrap it in QVERIFY
// and the failure is reported at their line. The window must be exposed first, as cell positions
// mean little before it is laid out.
bool DoubleClick(ProblemList& list, int row) {
    if (row < 0 || !QTest::qWaitForWindowExposed(list.window())) {
        return false;
    }
    // Scrolling comes before CellRect, since the cell's position within the viewport depends on
    // how far the list is scrolled.
    list.scrollTo(list.model()->index(row, ProblemList::MessageColumn));
    const QPoint at = list.CellRect(row, ProblemList::MessageColumn).center();
    // A click outside the viewport would hit no row, and the test would then fail later for a
    // reason hard to see.
    if (!list.viewport()->rect().contains(at)) {
        return false;
    }
    // Qt sends a press, a release and then the double-click.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    return true;
}

// A "makensis" on PATH, ahead of any real one, that notes each run and then sleeps or
// ends at once.
class FakeMakensis {
public:
    // Saves PATH before changing it. Create this object before the window under test: the window
    // then finds the fake compiler, and PATH is restored only after the window is gone, as locals
    // are destroyed in reverse order.
    explicit FakeMakensis(bool sleeps) : oldPath_(qgetenv("PATH")) {
        runs_ = dir_.File("runs");
        // Each run appends one line to the file, so runs add up. With exec the sleep takes over
        // the shell's process, so ending the started process ends the sleep too and leaves no
        // child behind.
        dir_.WriteProgram("makensis", "#!/bin/sh\necho run >> '" + runs_ + "'\n" +
                                          (sleeps ? "exec sleep 600\n" : ""));
        qputenv("PATH", QByteArray::fromStdString(dir_.Path()) + ":" + oldPath_);
    }
    ~FakeMakensis() { qputenv("PATH", oldPath_); }

    // One newline stands for one run. The count rises when the script starts, not when it ends, so
    // a sleeping compile is already counted.
    int Runs() const {
        const std::string text = ReadBytes(runs_);
        return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    }

private:
    TempDir dir_;
    std::string runs_;
    QByteArray oldPath_;
};

} // namespace

class ProjectCheckUiTest : public QObject {
    Q_OBJECT

private slots:
    void checkProjectListsProblemsAndDoubleClickSelectsTheirRows() {
        WindowFixture window;
        QVERIFY(window.ShowActive());
        const std::string present = window.ProgramFolder().Write("demo.exe", "MZ");
        // Only the first path exists on disk. The second is the missing file that the check must
        // report, as row 2.
        window.AddFiles({Q(present), Q(window.ProgramFolder().File("gone.txt"))});
        // Version and website are filled in so that only the missing name and the missing file are
        // left to report.
        window.SetValue("Application Version", "1.0");
        window.SetValue("Application Website", "https://example.org/");
        QTest::keyClick(&window.FileList(), Qt::Key_K, Qt::ControlModifier);

        auto* dialog = window.Form().findChild<QDialog*>("CheckProjectDialog");
        QVERIFY(dialog != nullptr);
        QVERIFY(dialog->isVisible());
        auto* list = dialog->findChild<ProblemList*>();
        const QString gone = "Row 2: " + Q(window.ProgramFolder().File("gone.txt"));
        QCOMPARE(Entries(*list), (QStringList{"Error|Application Name", "Error|" + gone}));
        QVERIFY(dialog->findChild<QLabel*>("CheckSummary")->text().startsWith("2 errors."));

        // A picture of the dialog, taken when asked (run under Xvfb).
        const QString screenshot = qEnvironmentVariable("QUARIX_CHECK_SCREENSHOT");
        if (!screenshot.isEmpty()) {
            QVERIFY(dialog->grab().save(screenshot));
        }

        QVERIFY(DoubleClick(*list, EntryAt(*list, gone)));
        QCOMPARE(window.FileList().selectionModel()->selectedRows().size(), 1);
        // The list says "Row 2" and the selected index is 1.
        QCOMPARE(window.FileList().selectionModel()->selectedRows()[0].row(), 1);

        QVERIFY(DoubleClick(*list, EntryAt(*list, "Application Name")));
        const int nameRow = window.SetupRowOf("Application Name");
        QCOMPARE(window.Setup().currentIndex().row(), nameRow);
        QVERIFY(window.Setup().selectionModel()->isSelected(window.Setup().currentIndex()));

        // Checked again after a change, the same window shows the new list; nothing was
        // written or compiled.
        window.SetValue("Application Name", "Demo");
        window.Form().findChild<QAction*>("CheckProject")->trigger();
        // The dialog is reused, not created again, which is also why the list pointer taken
        // earlier can still be read on the next line.
        QCOMPARE(window.Form().findChildren<QDialog*>("CheckProjectDialog").size(), 1);
        QCOMPARE(Entries(*list), (QStringList{"Error|" + gone}));
        QVERIFY(window.Launcher().compilerStarts.empty());
        // The check works on the project in memory: it leaves no scratch script behind.
        QVERIFY(!std::filesystem::exists(window.ProgramFolder().File("test.nsi")));
        QVERIFY(window.Dialogs().unexpected.isEmpty());
    }

    // A folder added whole that gains files is warned of on its rows; the files left out
    // on purpose are not. Add New Files adds the new ones to their rows' folders in one
    // step, and the record comes back with the saved script.
    void aFolderThatGainedFilesIsWarnedOfAndAddNewFilesAddsThem() {
        WindowFixture window;
        QVERIFY(window.ShowActive());
        const TempDir dir;
        std::filesystem::create_directories(dir.File("dist/plugins"));
        for (const char* name : {"dist/app.exe", "dist/debug.pdb", "dist/plugins/p.dll"}) {
            dir.Write(name, "MZ");
        }
        // With the three setup values filled in, whatever the checks below report can only concern
        // the folder.
        window.SetValue("Application Name", "Demo");
        window.SetValue("Application Version", "1.0");
        window.SetValue("Application Website", "https://example.org/");
        // Both answers are queued before AddInstallFolder runs: which folder to add, and that its
        // files go into a folder of the same name. That choice gives the "dist" and "dist\plugins"
        // destinations seen later.
        window.Dialogs().destinationAnswers.push_back(FolderDestination::FolderOfItsName);
        window.Dialogs().folderAnswers.push_back(Q(dir.File("dist")));
        Trigger(window.Form(), "AddInstallFolder");
        window.SelectFileRows({1}); // debug.pdb, left out on purpose
        Trigger(window.Form(), "RemoveInstallFiles");
        // Saving clears the modified state, which is what lets the undo below be measured against
        // the saved project.
        window.SaveAs(dir.File("demo.nsi"));
        // Each call runs the check again before reading. Where the test reads the list without it,
        // it is testing that the open window updates by itself.
        const auto check = [&] {
            Trigger(window.Form(), "CheckProject");
            auto* dialog = window.Form().findChild<QDialog*>("CheckProjectDialog");
            return Entries(*dialog->findChild<ProblemList*>());
        };
        // debug.pdb is on disk without a row, yet nothing is reported: removing its row counts as
        // leaving it out.
        QCOMPARE(check(), QStringList{});
        // Cleared so that the next count covers Add New Files alone. With nothing new on disk,
        // that action answers with a single message.
        window.Dialogs().warnings.clear();
        Trigger(window.Form(), "AddNewFiles");
        QCOMPARE(window.Dialogs().warnings.size(), size_t{1});
        QCOMPARE(window.Dialogs().warnings[0].caption, "Add New Files");

        dir.Write("dist/new.dll", "x");
        dir.Write("dist/plugins/q.dll", "x");
        const QString appRow = "Row 1: " + Q(dir.File("dist/app.exe"));
        // Row 2 and not 3, because debug.pdb's row between the two was removed.
        const QString pluginRow = "Row 2: " + Q(dir.File("dist/plugins/p.dll"));
        // One warning for each folder that gained a file, placed on a row of that folder: new.dll
        // is reported at app.exe and q.dll at p.dll.
        QCOMPARE(check(), (QStringList{"Warning|" + appRow, "Warning|" + pluginRow}));
        auto* list =
            window.Form().findChild<QDialog*>("CheckProjectDialog")->findChild<ProblemList*>();
        QVERIFY(list->Text(EntryAt(*list, appRow), ProblemList::MessageColumn)
                    .contains("holds a file added since its files were: \"new.dll\""));

        // The open check follows the add.
        Trigger(window.Form(), "AddNewFiles");
        // The new rows go to the end of the list instead of next to their neighbours, but each
        // takes the destination of the folder it was found in.
        QCOMPARE(window.FolderRows(),
                 (QStringList{Q(dir.File("dist/app.exe")) + "|dist",
                              Q(dir.File("dist/plugins/p.dll")) + "|dist\\plugins",
                              Q(dir.File("dist/new.dll")) + "|dist",
                              Q(dir.File("dist/plugins/q.dll")) + "|dist\\plugins"}));
        // Read without calling check(), so the empty list shows that the open window ran the check
        // again after the add.
        QCOMPARE(Entries(*list), QStringList{});
        QVERIFY(window.Form().IsModified());

        // One step takes the rows and the record back, and makes them again.
        Trigger(window.Form(), "Undo");
        QCOMPARE(window.FileRows().size(), 2);
        QVERIFY(!window.Form().IsModified());
        // Both warnings are back. Had undo removed only the rows and kept the record of known
        // files, the two files would now pass as left out on purpose.
        QCOMPARE(check().size(), 2);
        Trigger(window.Form(), "Redo");
        QCOMPARE(window.FileRows().size(), 4);
        QCOMPARE(check(), QStringList{});

        // Saved and opened again, new.dll's row removed: it stays left out.
        window.SelectFileRows({2});
        Trigger(window.Form(), "RemoveInstallFiles");
        // Saved first, so that New has no changes to ask about. New then empties the project, and
        // what follows can only come from the file.
        Trigger(window.Form(), "Save2");
        Trigger(window.Form(), "New1");
        window.Dialogs().openAnswers.push_back(Q(dir.File("demo.nsi")));
        Trigger(window.Form(), "Open1");
        QCOMPARE(window.FileRows().size(), 3);
        QCOMPARE(check(), QStringList{});
        dir.Write("dist/newer.dll", "x");
        // Only newer.dll is reported. new.dll and debug.pdb, also on disk without rows, stay quiet
        // because the saved script remembers that they were left out.
        QCOMPARE(check(), QStringList{"Warning|" + appRow});
        QVERIFY(window.Dialogs().unexpected.isEmpty());
    }

    // A release adds a subfolder to a folder added whole: the check offers to add its
    // files, the button adds them where Add folder would have put them (one undo step),
    // and the check follows.
    void theCheckWindowAddsTheFilesOfANewSubfolder() {
        WindowFixture window;
        QVERIFY(window.ShowActive());
        const TempDir dir;
        std::filesystem::create_directories(dir.File("dist"));
        dir.Write("dist/app.exe", "MZ");
        window.SetValue("Application Name", "Demo");
        window.SetValue("Application Version", "1.0");
        window.SetValue("Application Website", "https://example.org/");
        window.Dialogs().destinationAnswers.push_back(FolderDestination::FolderOfItsName);
        window.Dialogs().folderAnswers.push_back(Q(dir.File("dist")));
        Trigger(window.Form(), "AddInstallFolder");
        window.SaveAs(dir.File("demo.nsi"));
        Trigger(window.Form(), "CheckProject");
        auto* dialog = window.Form().findChild<QDialog*>("CheckProjectDialog");
        QVERIFY(dialog != nullptr);
        auto* list = dialog->findChild<ProblemList*>();
        auto* button = dialog->findChild<QPushButton*>("AddNewFilesButton");
        QVERIFY(button != nullptr);
        // The button is offered only when there is something to add. Here the folder and the
        // project still agree.
        QVERIFY(!button->isVisible());

        std::filesystem::create_directories(dir.File("dist/tls"));
        dir.Write("dist/tls/x.dll", "x");
        Trigger(window.Form(), "CheckProject");
        const QString appRow = "Row 1: " + Q(dir.File("dist/app.exe"));
        // The new subfolder has no row of its own, so the warning goes to the row from its parent
        // folder. The message names the file relative to the added folder, as "tls/x.dll".
        QCOMPARE(Entries(*list), QStringList{"Warning|" + appRow});
        QVERIFY(list->Text(0, ProblemList::MessageColumn)
                    .contains("holds a file added since its files were: \"tls/x.dll\""));
        QVERIFY(button->isVisible());

        QTest::mouseClick(button, Qt::LeftButton);
        // The subfolder is carried over into the destination: dist/tls/x.dll on disk is to be
        // installed under dist\tls.
        QCOMPARE(window.FolderRows(), (QStringList{Q(dir.File("dist/app.exe")) + "|dist",
                                                   Q(dir.File("dist/tls/x.dll")) + "|dist\\tls"}));
        // No new check is asked for here. The button's own action refreshes the list and then
        // hides the button.
        QCOMPARE(Entries(*list), QStringList{});
        QVERIFY(!button->isVisible());
        // The status bar counts the rows added before the check ran again.
        QTRY_VERIFY(window.Form().findChild<QLabel*>("FilesStatus")->text().startsWith("2 files"));

        // One step takes the row and the record back; the check offers them again.
        Trigger(window.Form(), "Undo");
        // The project was saved before the add, so undoing that one step leads exactly back to the
        // saved state.
        QVERIFY(!window.Form().IsModified());
        Trigger(window.Form(), "CheckProject");
        QCOMPARE(Entries(*list), QStringList{"Warning|" + appRow});
        QVERIFY(button->isVisible());
        QVERIFY(window.Dialogs().warnings.empty());
        QVERIFY(window.Dialogs().unexpected.isEmpty());
    }

    // A new file whose name Windows cannot hold is told, not added, and stays new.
    void addNewFilesLeavesOutNamesWindowsCannotHold() {
        WindowFixture window;
        QVERIFY(window.ShowActive());
        const TempDir dir;
        std::filesystem::create_directories(dir.File("dist"));
        dir.Write("dist/app.exe", "MZ");
        window.Dialogs().folderAnswers.push_back(Q(dir.File("dist")));
        Trigger(window.Form(), "AddInstallFolder");
        dir.Write("dist/new.dll", "x");
        // A question mark is allowed in a Linux file name but not in a Windows one.
        dir.Write("dist/what?.txt", "x");
        window.Dialogs().warnings.clear();
        Trigger(window.Form(), "AddNewFiles");
        // The rows are app.exe and new.dll: one bad name does not keep the other new files from
        // being added.
        QCOMPARE(window.FileRows().size(), 2);
        QCOMPARE(window.Dialogs().warnings.size(), size_t{1});
        // Only the start is compared, because the reason for the refusal follows the colon.
        QVERIFY(window.Dialogs().warnings[0].text.startsWith(
            "These files were not added, since Windows cannot hold their names:\n" +
            Q(dir.File("dist/what?.txt")) + ": "));
        Trigger(window.Form(), "AddNewFiles");
        QCOMPARE(window.FileRows().size(), 2);
        // The warnings were not cleared in between, so this is one more. The refused file is not
        // recorded as known and is told again, while new.dll already has its row.
        QCOMPARE(window.Dialogs().warnings.size(), size_t{2});
    }

    // What F9 and quarix-cli build refuse is an error of the check too.
    void checkProjectAgreesWithCreateExecutable() {
        WindowFixture window;
        QVERIFY(window.ShowActive());
        // Version and files are missing on purpose, and the name is given. The website is filled
        // in because leaving it out would add a warning to the list.
        window.SetValue("Application Name", "Demo");
        window.SetValue("Application Website", "https://example.org/");
        Trigger(window.Form(), "CheckProject");
        auto* dialog = window.Form().findChild<QDialog*>("CheckProjectDialog");
        QVERIFY(dialog != nullptr);
        auto* list = dialog->findChild<ProblemList*>();
        QCOMPARE(Entries(*list), (QStringList{"Error|Application Version", "Error|File list"}));
        QCOMPARE(list->Text(EntryAt(*list, "File list"), ProblemList::MessageColumn),
                 "You have not entered enough information: the project needs at least one file. "
                 "Add the files the installer is to install.");
        // The missing version leaves the name followed by a blank, which is why the quoted "Demo "
        // ends in a space.
        QVERIFY(
            list->Text(EntryAt(*list, "Application Version"), ProblemList::MessageColumn)
                .startsWith("No version is given, so the installer would carry the version "
                            "0.0.0.0 and be listed among the installed programs as \"Demo \"."));
    }

    void anErrorOpensTheCompileWindowWithoutMakensis() {
        // Comes before the window so that its PATH is in force when the window starts. It would
        // end at once if run, but the point is that it never is.
        FakeMakensis makensis(false);
        WindowFixture window({}, {}, WindowFixture::Launching::Desktop);
        QVERIFY(window.ShowActive());
        window.SetValue("Application Name", "Demo");
        window.SetValue("Application Version", "1.0");
        window.AddFiles({Q(window.ProgramFolder().File("gone.exe"))});
        // The project has no file yet, so F9 asks where to save it before going on.
        window.Dialogs().saveAnswers.push_back(Q(window.ProgramFolder().File("demo.nsi")));
        QTest::keyClick(&window.FileList(), Qt::Key_F9);

        const QList<CompileWindow*> compiles = window.Form().findChildren<CompileWindow*>();
        QCOMPARE(compiles.size(), 1);
        CompileWindow& compile = *compiles[0];
        QVERIFY(compile.isVisible());
        QVERIFY(!compile.IsRunning());
        QVERIFY2(compile.StatusText().startsWith("Not compiled: the project check found 1 error"),
                 qPrintable(compile.StatusText()));
        const QStringList entries = Entries(*compile.findChild<ProblemList*>());
        // Uses contains and not a full comparison, because the website was left empty and that
        // adds an entry of its own.
        QVERIFY(entries.contains("Error|Row 1: " + Q(window.ProgramFolder().File("gone.exe"))));
        // A process starts in the background, so a count of 0 right after F9 would prove little.
        // The pause gives a wrongly started compiler time to leave its mark.
        QTest::qWait(200);
        QCOMPARE(makensis.Runs(), 0);
        QVERIFY(!std::filesystem::exists(window.ProgramFolder().File("test.nsi")));
        QVERIFY(window.Dialogs().warnings.empty());
        QVERIFY(window.Dialogs().unexpected.isEmpty());
    }

    void onlyWarningsAreShownAboveTheOutputAndTheScriptCompiles() {
        WindowFixture window({}, {}, WindowFixture::Launching::Desktop);
        // This test needs the real compiler, since it goes on to look for the finished installer.
        if (window.Form().Startup().NsisDir.empty()) {
            QSKIP("makensis not found");
        }
        QVERIFY(window.ShowActive());
        window.SetValue("Application Name", "Demo");
        window.SetValue("Application Version", "1.0");
        // No web site, and a file that gets no shortcut: two warnings.
        window.AddFiles({Q(window.ProgramFolder().Write("data.dat", "data"))});
        window.Dialogs().saveAnswers.push_back(Q(window.ProgramFolder().File("demo.nsi")));
        QTest::keyClick(&window.FileList(), Qt::Key_F9);

        const QList<CompileWindow*> compiles = window.Form().findChildren<CompileWindow*>();
        QCOMPARE(compiles.size(), 1);
        CompileWindow& compile = *compiles[0];
        auto* list = compile.findChild<ProblemList*>();
        QCOMPARE(Entries(*list), (QStringList{"Warning|Application Website", "Warning|File list"}));
        // Waits for both conditions, so that neither a process that has just stopped nor a status
        // text still to be updated is read too early.
        QTRY_VERIFY_WITH_TIMEOUT(!compile.IsRunning() && compile.StatusText() != "Compiling...",
                                 kCompileTimeoutMs);
        QVERIFY2(compile.StatusText().startsWith("Installer created"),
                 qPrintable(compile.StatusText()));
        QVERIFY(QFileInfo(compile.InstallerPath()).isFile());
        auto* output = compile.findChild<QPlainTextEdit*>("CompileOutput");
        QVERIFY(list->isVisible() && output->isVisible());
        // Both positions are mapped to the compile window first, since y values relative to
        // different parents cannot be compared.
        QVERIFY(list->mapTo(&compile, QPoint(0, 0)).y() <
                output->mapTo(&compile, QPoint(0, 0)).y());
    }

    void f9DuringACompileRaisesTheRunningWindow() {
        // The sleeping compiler keeps the compile going for as long as the test needs. It ends
        // when its window is closed.
        FakeMakensis makensis(true);
        WindowFixture window({}, {}, WindowFixture::Launching::Desktop);
        QVERIFY(window.ShowActive());
        window.SetValue("Application Name", "Demo");
        window.SetValue("Application Version", "1.0");
        window.SetValue("Application Website", "https://example.org/");
        window.AddFiles({Q(window.ProgramFolder().Write("demo.exe", "MZ"))});
        const std::string saved = window.ProgramFolder().File("demo.nsi");
        window.Dialogs().saveAnswers.push_back(Q(saved));
        QTest::keyClick(&window.FileList(), Qt::Key_F9);
        QCOMPARE(window.Form().findChildren<CompileWindow*>().size(), 1);
        CompileWindow* running = window.Form().findChild<CompileWindow*>();
        // The compiler starts in the background, so the test waits for its first mark before
        // relying on a compile in progress.
        QTRY_COMPARE_WITH_TIMEOUT(makensis.Runs(), 1, kCompileTimeoutMs);
        QVERIFY(running->IsRunning());
        // A copy of the script as first compiled, compared after the second F9.
        const std::string script = ReadBytes(saved);

        // Closing the main window would end that compile: it asks, and No keeps both.
        window.Dialogs().yesNoAnswers.push_back(false);
        QVERIFY(!window.Form().close());
        QCOMPARE(window.Dialogs().questions.size(), size_t(1));
        QVERIFY(window.Form().isVisible());
        QVERIFY(running->IsRunning());

        // The user goes back to the main window, changes the project and presses F9.
        window.Form().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window.Form()));
        // The change gives the second F9 something to save. Without it, an unchanged script would
        // not show that saving was held back.
        window.AddFiles({Q(window.ProgramFolder().Write("later.txt", "text"))});
        QTest::keyClick(&window.FileList(), Qt::Key_F9);

        // The window system activates windows with some delay, so this is polled instead of
        // checked once.
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(running));
        QCOMPARE(window.Form().findChildren<CompileWindow*>().size(), 1);
        QTest::qWait(200);
        QCOMPARE(makensis.Runs(), 1);
        // The second F9 stops before saving: the file under the running compile stays as it was,
        // although the project now has another row.
        QCOMPARE(ReadBytes(saved), script);

        // Once that compile is over, F9 compiles again.
        running->close();
        // The closed window goes away only when events are processed, so the test waits for it.
        // The running pointer must not be used after this.
        QTRY_COMPARE(window.Form().findChildren<CompileWindow*>().size(), 0);
        window.Form().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window.Form()));
        QTest::keyClick(&window.FileList(), Qt::Key_F9);
        // The count is a total, so 2 means one new run. No save answer is queued this time,
        // because the project already has its file.
        QTRY_COMPARE_WITH_TIMEOUT(makensis.Runs(), 2, kCompileTimeoutMs);
    }
};

QTEST_MAIN(ProjectCheckUiTest)
#include "ProjectCheckUiTest.moc"
