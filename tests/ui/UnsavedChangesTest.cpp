// Unsaved changes on the real window: what marks the project modified, the title,
// and the question before New, Open..., closing and Quit throw changes away.
#include "tests/ui/support/WindowFixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTreeView>

#include <filesystem>
#include <functional>

using namespace quarix;
using namespace quarix::testing;

namespace {

// Saves the project through "Save as..." so that it is bound and unmodified.
std::string SaveAs(WindowFixture& window, const char* name) {
    // The path is handed back because the title shows it in full and some tests read the file
    // again.
    const std::string path = window.ProgramFolder().File(name);
    window.SaveAs(path);
    return path;
}

// Runs one of the commands that leave the current project; true when it went on.
bool Leave(WindowFixture& window, const QString& command) {
    // Each command shows in its own way whether it went on, so the sign differs per branch. The
    // caller queues the answers to the questions about saving or a running compile beforehand.
    MainWindow& form = window.Form();
    if (command == "New") {
        Trigger(form, "New1");
        // An empty file list is the sign that New went on, so a refusal can be seen only when the
        // project held a file before.
        return form.CurrentProject().files.empty();
    }
    if (command == "Open") {
        FakeDialogs& dialogs = window.Dialogs();
        // The open dialog is answered with a cancel, so the project stays loaded even when the
        // result is true. What counts is whether the dialog was reached, which the growing number
        // of recorded filters shows.
        const size_t shown = dialogs.openFilters.size();
        dialogs.openAnswers.push_back(std::nullopt);
        Trigger(form, "Open1");
        if (dialogs.openFilters.size() == shown) {
            // The dialog was not reached, so its answer is taken back; otherwise it would be left
            // over for the next open dialog.
            dialogs.openAnswers.pop_back();
            return false;
        }
        return true;
    }
    if (command == "Close") {
        // close() gives false when the window refuses to close. An accepted close only hides this
        // window, and a test can show it again.
        return form.close();
    }
    // The key goes to the file list and not to the window, so the shortcut has to work from a
    // child with the focus. Quit gives no result, so the visibility of the window decides.
    QTest::keyClick(&window.FileList(), Qt::Key_Q, Qt::ControlModifier); // File > Quit
    return !form.isVisible();
}

} // namespace

// The tests queue answers in the fake dialogs, run a command, then compare the questions recorded,
// the title and the file on disk. An answer has to be queued before the command, since the dialogs
// are answered while it runs.
class UnsavedChangesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // The tests close the window again and again; the test run goes on.
        QApplication::setQuitOnLastWindowClosed(false);
    }

    void everyChangeOfTheProjectMarksTheTitle() {
        struct Change {
            const char* what;
            std::function<void(WindowFixture&)> make;
        };
        // Each change is applied to a saved project with two files, /a.exe in row 0 and /b.dat in
        // row 1. The text names the change when a check fails.
        const std::vector<Change> changes{
            {"setup value", [](WindowFixture& w) { w.SetName("Demo"); }},
            {"license picked",
             [](WindowFixture& w) {
                 w.Dialogs().openAnswers.push_back("/docs/license.txt");
                 w.PickLicense();
             }},
            {"files added", [](WindowFixture& w) { w.AddFiles({"/new.exe"}); }},
            {"files removed",
             [](WindowFixture& w) {
                 w.SelectFileRows({1});
                 Trigger(w.Form(), "RemoveInstallFiles");
             }},
            {"shortcut flag",
             [](WindowFixture& w) {
                 w.SelectFileRows({1});
                 QTest::mouseClick(w.Form().findChild<QCheckBox*>("CheckBox1"), Qt::LeftButton);
             }},
            {"uninstall flag",
             [](WindowFixture& w) {
                 w.SelectFileRows({0});
                 QTest::mouseClick(w.Form().findChild<QCheckBox*>("CheckBox2"), Qt::LeftButton);
             }},
            {"sorted", [](WindowFixture& w) {
                 // The second click sorts descending: b before a.
                 ClickHeader(w.FileList(), 0);
                 // The first click leaves /a.exe before /b.dat and changes nothing, as the next
                 // test shows. Only the second one alters the order and so sets the mark.
                 ClickHeader(w.FileList(), 0);
             }}};
        for (const Change& change : changes) {
            // A new window for each change, so that a mark left by one cannot hide that another
            // sets none.
            WindowFixture window;
            QVERIFY(window.ShowActive());
            MainWindow& form = window.Form();
            QCOMPARE(form.windowTitle(), "QUARIX");
            window.AddFiles({"/a.exe", "/b.dat"});
            // Not saved yet, so the star follows the bare program name; after the save the path
            // stands there instead.
            QCOMPARE(form.windowTitle(), "QUARIX*");
            const std::string path = SaveAs(window, "project.nsi");
            QCOMPARE(form.windowTitle(), "QUARIX - " + Q(path));
            QVERIFY(!form.IsModified());

            change.make(window);
            QVERIFY2(form.IsModified(), change.what);
            QCOMPARE(form.windowTitle(), "QUARIX - " + Q(path) + "*");
            QVERIFY2(window.Dialogs().unexpected.isEmpty(), change.what);
        }
    }

    void whatLeavesTheProjectAsItWasLeavesNoMark() {
        // The steps run one after the other without a save between them, so a mark set by any of
        // them would still be there at the end.
        WindowFixture window;
        QVERIFY(window.ShowActive());
        MainWindow& form = window.Form();
        FakeDialogs& dialogs = window.Dialogs();
        window.AddFiles({"/a.exe", "/b.dat"});
        SaveAs(window, "project.nsi");

        window.SetValue("Installation License", "(none)"); // the value it had
        window.SelectFileRows({0});                        // selecting is no change
        window.AddFiles({});                               // a cancelled add-files dialog
        ClickHeader(window.FileList(), 0);
        QCOMPARE(window.FileRows().first(), "/a.exe|yes|yes"); // already in order
        Trigger(form, "ViewScript");
        // The answer is a cancel: a save dialog that was given up must not touch the mark in
        // either direction.
        dialogs.saveAnswers.push_back(std::nullopt);
        Trigger(form, "Save1");
        QVERIFY(!form.IsModified());
        QVERIFY(!form.windowTitle().endsWith('*'));
    }

    // Save, Save as, New and Open clear the mark; a failed or cancelled one does not.
    void saveNewAndOpenClearTheMark() {
        WindowFixture window;
        MainWindow& form = window.Form();
        FakeDialogs& dialogs = window.Dialogs();
        window.AddFiles({"/a.exe"});
        // The project has no file yet, so Save2 has to ask for one, and the cancel leaves it
        // modified.
        dialogs.saveAnswers.push_back(std::nullopt);
        Trigger(form, "Save2");
        QCOMPARE(form.windowTitle(), "QUARIX*");
        // The folder does not exist, so the write fails. The star stays without a path: a failed
        // save does not bind the project to the file.
        dialogs.saveAnswers.push_back(Q(window.ProgramFolder().File("no/such/folder.nsi")));
        Trigger(form, "Save2");
        QCOMPARE(form.windowTitle(), "QUARIX*");

        const std::string path = window.ProgramFolder().File("p.nsi");
        dialogs.saveAnswers.push_back(Q(path));
        Trigger(form, "Save2");
        QCOMPARE(form.windowTitle(), "QUARIX - " + Q(path));
        window.SetName("Changed");
        // The project is bound by now, so no answer is queued: Save2 writes to the same file, and
        // a dialog would be noticed as unexpected at the end.
        Trigger(form, "Save2");
        QCOMPARE(form.windowTitle(), "QUARIX - " + Q(path));

        window.SetName("Again");
        dialogs.saveChangesAnswers.push_back(SaveChoice::Discard);
        // New drops the path as well as the mark, and the title is back to the bare name.
        Trigger(form, "New1");
        QCOMPARE(form.windowTitle(), "QUARIX");

        window.AddFiles({"/b.exe"});
        // Two dialogs come in turn: the question about the added file, then the choice of the file
        // to open.
        dialogs.saveChangesAnswers.push_back(SaveChoice::Discard);
        dialogs.openAnswers.push_back(Q(path));
        Trigger(form, "Open1");
        QCOMPARE(form.windowTitle(), "QUARIX - " + Q(path));
        // The name Changed was saved, while Again was discarded by New, so reading Changed shows
        // that the project came from the file.
        QCOMPARE(form.CurrentProject().setup.Read("Application Name"), "Changed");
        QCOMPARE(dialogs.errors.size(), size_t(1)); // the missing folder
        QVERIFY(dialogs.unexpected.isEmpty());
    }

    void leavingAsksOnlyWhenModified_data() {
        QTest::addColumn<QString>("command");
        for (const char* command : {"New", "Open", "Close", "Quit"}) {
            QTest::newRow(command) << QString(command);
        }
    }

    // Cancel keeps everything; Discard goes on without saving.
    void leavingAsksOnlyWhenModified() {
        QFETCH(QString, command);
        WindowFixture window;
        MainWindow& form = window.Form();
        FakeDialogs& dialogs = window.Dialogs();
        QVERIFY(window.ShowActive());
        // Nothing has been changed yet, so the command must go on without a question.
        QVERIFY(Leave(window, command));
        QVERIFY(dialogs.saveChangesQuestions.empty());

        // Close and Quit have just hidden the window, so it is shown again for the second part.
        QVERIFY(window.ShowActive());
        const std::string path = SaveAs(window, "kept.nsi");
        // Added after the save, so the file on disk does not know it. It also gives New something
        // to lose, which is how Leave sees that New was refused.
        window.AddFiles({"/a.exe"});
        dialogs.saveChangesAnswers.push_back(SaveChoice::Cancel);
        QVERIFY(!Leave(window, command));
        // The question names only the file, while the title below carries the full path.
        QCOMPARE(dialogs.saveChangesQuestions, std::vector<QString>{"Save changes to kept.nsi?"});
        QVERIFY(form.isVisible());
        QCOMPARE(window.FileRows().size(), 1);
        QCOMPARE(form.windowTitle(), "QUARIX - " + Q(path) + "*");

        dialogs.saveChangesAnswers.push_back(SaveChoice::Discard);
        QVERIFY(Leave(window, command));
        // The file was saved before /a.exe was added, so finding it there would mean that Discard
        // had saved after all.
        QVERIFY(ReadBytes(path).find("a.exe") == std::string::npos);
        QVERIFY(dialogs.unexpected.isEmpty());
    }

    void answeringSaveSavesFirst_data() { leavingAsksOnlyWhenModified_data(); }

    // Save runs Save, with its dialog for a new project; when that dialog is
    // cancelled or the write fails, nothing else happens.
    void answeringSaveSavesFirst() {
        QFETCH(QString, command);
        WindowFixture window;
        MainWindow& form = window.Form();
        FakeDialogs& dialogs = window.Dialogs();
        QVERIFY(window.ShowActive());
        // The project was never saved, so each Save answer below leads on to the save dialog.
        window.AddFiles({"/a.exe"});

        dialogs.saveChangesAnswers.push_back(SaveChoice::Save);
        dialogs.saveAnswers.push_back(std::nullopt);
        QVERIFY(!Leave(window, command));
        QCOMPARE(dialogs.saveChangesQuestions.back(), "Save changes to the new project?");

        // Second round: the dialog is answered, but the folder is missing and the write fails. The
        // command must stop here just as it did after the cancel.
        const QString nowhere = Q(window.ProgramFolder().File("missing/x.nsi"));
        dialogs.saveChangesAnswers.push_back(SaveChoice::Save);
        dialogs.saveAnswers.push_back(nowhere);
        QVERIFY(!Leave(window, command));
        // Exactly one error, from the failed write; the cancelled dialog before it reported none.
        QCOMPARE(dialogs.errors, std::vector<QString>{"Cannot create file " + nowhere +
                                                      ". No such file or directory."});
        QVERIFY(form.isVisible());
        QCOMPARE(form.windowTitle(), "QUARIX*");

        const std::string path = window.ProgramFolder().File("saved.nsi");
        dialogs.saveChangesAnswers.push_back(SaveChoice::Save);
        dialogs.saveAnswers.push_back(Q(path));
        // Third round: the write succeeds, and only now does the command go on.
        QVERIFY(Leave(window, command));
        QVERIFY(ReadBytes(path).find("a.exe") != std::string::npos);
        // One question for each of the three rounds, so a failed save did not make the program ask
        // again by itself.
        QCOMPARE(dialogs.saveChangesQuestions.size(), size_t(3));
        QVERIFY(dialogs.unexpected.isEmpty());
    }

    // A value still in its editor counts: closing asks about it.
    void aValueStillBeingTypedCounts() {
        WindowFixture window;
        QVERIFY(window.ShowActive());
        QTableView& setup = window.Setup();
        setup.setFocus();
        setup.setCurrentIndex(setup.model()->index(0, 1));
        QTest::keyClick(&setup, Qt::Key_F2);
        // The open editor is the widget of the current cell. The check guards the typing below
        // against a cell that did not open.
        auto* editor = qobject_cast<QLineEdit*>(setup.indexWidget(setup.currentIndex()));
        QVERIFY(editor != nullptr);
        // No Enter follows, so the text is only in the editor. Closing has to take it into the
        // project before it looks for changes, or there would be no question at all.
        QTest::keyClicks(editor, "Typed");
        window.Dialogs().saveChangesAnswers.push_back(SaveChoice::Cancel);
        QVERIFY(!window.Form().close());
        QCOMPARE(window.Dialogs().saveChangesQuestions.size(), size_t(1));
        QCOMPARE(window.Form().CurrentProject().setup.Read("Application Name"), "Typed");
    }

    // Closing the window ends the compile it started: that is asked first, even with
    // nothing unsaved. No keeps the window and the compile.
    void closingWhileACompileRunsAsksFirst_data() {
        QTest::addColumn<QString>("command");
        for (const char* command : {"Close", "Quit"}) {
            QTest::newRow(command) << QString(command);
        }
    }

    void closingWhileACompileRunsAsksFirst() {
        QFETCH(QString, command);
        WindowFixture window;
        MainWindow& form = window.Form();
        FakeDialogs& dialogs = window.Dialogs();
        QVERIFY(window.ShowActive());
        const std::string path = SaveAs(window, "compiling.nsi");
        // The entry stands for a running compile; no compiler is started. The project is saved and
        // unchanged, so the only reason to ask is the compile.
        window.Launcher().runningScripts.append(Q(path));

        // The answer is No: the command stops before it comes to unsaved changes.
        dialogs.yesNoAnswers.push_back(false);
        QVERIFY(!Leave(window, command));
        QVERIFY(form.isVisible());
        QCOMPARE(dialogs.questions.size(), size_t(1));
        QCOMPARE(dialogs.questions[0].caption, "Warning");
        QCOMPARE(dialogs.questions[0].text, "A compile is still running.\nClosing QUARIX stops "
                                            "it. Do you want to close anyway?");
        QCOMPARE(dialogs.questions[0].icon, QuestionIcon::Warning);
        QVERIFY(dialogs.saveChangesQuestions.empty());

        // With changes as well, Yes leads to the question about them.
        window.AddFiles({"/a.exe"});
        // Yes to the first question and Cancel to the second. The window stays open, so a Yes
        // about the compile does not yet settle the closing.
        dialogs.yesNoAnswers.push_back(true);
        dialogs.saveChangesAnswers.push_back(SaveChoice::Cancel);
        QVERIFY(!Leave(window, command));
        // The counts cover the whole test: one question about the compile from the first try and
        // one from this, but only one about changes.
        QCOMPARE(dialogs.questions.size(), size_t(2));
        QCOMPARE(dialogs.saveChangesQuestions.size(), size_t(1));

        // Once the compile is over, only the changes are asked about.
        window.Launcher().runningScripts.clear();
        dialogs.saveChangesAnswers.push_back(SaveChoice::Discard);
        QVERIFY(Leave(window, command));
        // Still two, so the last try asked nothing about a compile.
        QCOMPARE(dialogs.questions.size(), size_t(2));
        QVERIFY(dialogs.unexpected.isEmpty());
    }
};

QTEST_MAIN(UnsavedChangesTest)
#include "UnsavedChangesTest.moc"
