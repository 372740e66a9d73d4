// View Script and Create Executable on the real window; the launcher only records.
#include "tests/ui/support/WindowFixture.h"

#include <QAction>
#include <QTableView>
#include <QTest>
#include <QTreeView>

#include <filesystem>

using namespace quarix;
using namespace quarix::testing;

// A test here gets its own WindowFixture, queues the answers a dialog will need, triggers an
// action by its object name and then compares what the fakes recorded with the files in the
// program folder. The answers have to be queued before the trigger, because the dialog asks while
// the action runs. QVERIFY and QCOMPARE return from the test on failure, which is why a size is
// compared before an element is read by index.
class CompileCommandsTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest finds this table by its "_data" suffix and runs the test below once for a row. The
    // column names and types must match the QFETCH lines exactly, or the fetch fails at run time.
    void notEnoughInformationSaysWhatIsMissingAndWritesNothing_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("withFile");
        QTest::addColumn<QString>("missing");
        QTest::newRow("empty name") << QString() << true << "an Application Name";
        QTest::newRow("no files") << QString("Demo") << false << "at least one file";
        QTest::newRow("neither") << QString() << false
                                 << "an Application Name and at least one file";
    }

    void notEnoughInformationSaysWhatIsMissingAndWritesNothing() {
        QFETCH(QString, name);
        QFETCH(bool, withFile);
        QFETCH(QString, missing);
        WindowFixture window;
        QVERIFY(window.ShowActive());
        // The content is a marker: a project written to this path would replace it, so finding
        // "untouched" at the end shows that the refused command did not save first.
        const std::string bound = window.ProgramFolder().Write("bound.nsi", "untouched");
        window.Dialogs().openAnswers.push_back(Q(bound));
        window.Dialogs().yesNoAnswers.push_back(true);
        Trigger(window.Form(), "Open1");
        // Name and files are set after the file was opened, so the check sees the row's values and
        // not what came with the opened file.
        window.SetName(name);
        if (withFile) {
            window.AddFiles({"/app/demo.exe"});
        }
        // The key goes to the file list instead of triggering the action directly, so the shortcut
        // is tested along with the command. Qt delivers shortcuts in the active window, hence
        // ShowActive at the start.
        QTest::keyClick(&window.FileList(), Qt::Key_F9);
        QCOMPARE(window.Dialogs().warnings.size(), size_t(1));
        QCOMPARE(window.Dialogs().warnings[0].caption, "Warning");
        // The same sentence as quarix-cli build's.
        QCOMPARE(window.Dialogs().warnings[0].text,
                 "You have not entered enough information: the project needs " + missing + ".");
        QCOMPARE(ReadBytes(bound), "untouched");
        QVERIFY(!std::filesystem::exists(window.ProgramFolder().File("test.nsi")));
        // The check has to come before the launcher is asked, so not even a start with problems is
        // recorded. A blank name, in contrast, does reach the launcher.
        QVERIFY(window.Launcher().compilerStarts.empty());
    }

    // Runs Create Executable twice on one unsaved project, first with the file dialog cancelled
    // and then with a name given, so the second half also shows that the cancelled attempt left
    // nothing behind.
    void aNewProjectIsSavedWhereTheUserSaysBeforeItCompiles() {
        WindowFixture window;
        MainWindow& form = window.Form();
        FakeDialogs& dialogs = window.Dialogs();
        window.SetName("Demo");
        window.SetValue("Application Version", "1.0");
        window.AddFiles({Q(window.ProgramFolder().Write("demo.exe", "MZ"))});
        const std::string scratch = window.ProgramFolder().File("test.nsi");

        // Cancelled: nothing is written or compiled, and the project stays new.
        dialogs.saveAnswers.push_back(std::nullopt);
        Trigger(form, "CreateExecutable");
        QCOMPARE(dialogs.saveNamesProposed.size(), size_t(1));
        QVERIFY(window.Launcher().compilerStarts.empty());
        QVERIFY(!std::filesystem::exists(scratch));
        // No path in the title means the project has no file yet, and the star marks unsaved
        // changes; a cancelled save must alter neither.
        QCOMPARE(form.windowTitle(), "QUARIX*");

        // Saved: the project is bound to its file, which is what makensis compiles.
        std::filesystem::create_directories(window.ProgramFolder().File("project"));
        // The name is given without an extension, and the project is expected at
        // "project/demo.nsi": the suffix is added on saving, and title, current path and compile
        // must then agree on the longer name.
        const std::string chosen = window.ProgramFolder().File("project/demo");
        dialogs.saveAnswers.push_back(Q(chosen));
        Trigger(form, "CreateExecutable");
        const std::string saved = chosen + ".nsi";
        QVERIFY(ReadBytes(saved).starts_with(";Created by QUARIX\r\n"));
        // One start after two triggers: the cancelled one added none.
        QCOMPARE(window.Launcher().compilerStarts.size(), size_t(1));
        QCOMPARE(window.Launcher().compilerStarts[0].scriptPath, Q(saved));
        QCOMPARE(window.Launcher().compilerStarts[0].nsisDir, Q(form.Startup().NsisDir));
        QCOMPARE(form.CurrentScriptPath(), saved);
        QCOMPARE(form.windowTitle(), "QUARIX - " + Q(saved));
        QVERIFY(!std::filesystem::exists(scratch));
        QVERIFY(dialogs.warnings.empty());
        // A dialog that the test did not foresee would be listed here, so this also catches
        // questions that no other line looks at.
        QVERIFY(dialogs.unexpected.isEmpty());
    }

    // A single blank is not an empty string, so the "not enough information" warning does not
    // apply, yet the project check still refuses it as a name. The test pins down which of the two
    // answers the user gets.
    void aBlankNameIsEnoughInformationButNotAName() {
        WindowFixture window;
        window.SetName(" ");
        window.SetValue("Application Version", "1.0");
        window.AddFiles({Q(window.ProgramFolder().Write("demo.exe", "MZ"))});
        const std::string saved = window.ProgramFolder().File("demo.nsi");
        window.Dialogs().saveAnswers.push_back(Q(saved));
        Trigger(window.Form(), "CreateExecutable");
        // Not the warning: the check's error, listed where the compile would run.
        QVERIFY(window.Dialogs().warnings.empty());
        // The launcher is called although the project has errors: the problems travel with the
        // call, so an entry in compilerStarts does not by itself mean that makensis would run.
        QCOMPARE(window.Launcher().compilerStarts.size(), size_t(1));
        QVERIFY(HasErrors(window.Launcher().compilerStarts[0].problems));
        QCOMPARE(window.Launcher().compilerStarts[0].problems[0].place.label, "Application Name");
        // The exact count guards against further errors from the same project. The version and the
        // file are filled in so that they add none.
        QCOMPARE(window.Launcher().compilerStarts[0].problems.size(),
                 size_t(2)); // and the web site
        QVERIFY(!std::filesystem::exists(window.ProgramFolder().File("test.nsi")));
    }

    void aBoundProjectCompilesItsOwnFile() {
        WindowFixture window;
        MainWindow& form = window.Form();
        window.SetName("Demo");
        window.SetValue("Application Version", "1.0");
        window.AddFiles({Q(window.ProgramFolder().Write("demo.exe", "MZ"))});
        // The folder's name ends in a blank, so code that trims or splits the path anywhere
        // between saving and compiling would miss the file.
        const std::string bound = window.ProgramFolder().File("with blanks /X.nsi");
        std::filesystem::create_directories(window.ProgramFolder().File("with blanks "));
        window.Dialogs().saveAnswers.push_back(Q(bound));
        Trigger(form, "Save1");
        // Taken right after saving. The file added below makes the project unsaved again, so an
        // equal title at the end means that compiling saved it.
        const QString title = form.windowTitle();

        window.AddFiles({Q(window.ProgramFolder().Write("added later.txt", "text"))});
        Trigger(form, "CreateExecutable");
        // The file was added after the explicit save, so its name can be in the bound script only
        // if Create Executable wrote the script again before launching.
        QVERIFY(ReadBytes(bound).find("added later.txt") != std::string::npos);
        QCOMPARE(window.Launcher().compilerStarts.size(), size_t(1));
        QCOMPARE(window.Launcher().compilerStarts[0].scriptPath, Q(bound));
        QCOMPARE(form.windowTitle(), title);
        QVERIFY(!std::filesystem::exists(window.ProgramFolder().File("test.nsi")));
    }

    void viewScriptNeverTouchesTheBoundFile() {
        WindowFixture window;
        MainWindow& form = window.Form();
        const std::string bound = window.ProgramFolder().File("bound.nsi");
        window.Dialogs().saveAnswers.push_back(Q(bound));
        Trigger(form, "Save1");
        // The bytes after the save are the baseline; View Script must leave them alone even though
        // the project in the window has moved on.
        const std::string saved = ReadBytes(bound);
        const QString title = form.windowTitle();

        window.AddFiles({"/app/new.exe"}); // no name: View Script shows it all the same
        Trigger(form, "ViewScript");
        // The second run meets the test.nsi left by the first and has to get past it without a
        // question or warning, giving two entries for the same path.
        Trigger(form, "ViewScript");
        const std::string scratch = window.ProgramFolder().File("test.nsi");
        QVERIFY(ReadBytes(scratch).find("new.exe") != std::string::npos);
        QCOMPARE(window.Launcher().documents, (QStringList{Q(scratch), Q(scratch)}));
        QCOMPARE(ReadBytes(bound), saved);
        QCOMPARE(form.CurrentScriptPath(), bound);
        QCOMPARE(form.windowTitle(), title + "*"); // the added file is still unsaved
        QVERIFY(window.Dialogs().warnings.empty());
    }

    void viewScriptSaysSoWhenNothingCanShowIt() {
        WindowFixture window;
        // The launcher then reports that no program could show the document. The script is written
        // all the same, so the warning has to name its path for the user to find it.
        window.Launcher().openSucceeds = false;
        Trigger(window.Form(), "ViewScript");
        QCOMPARE(window.Dialogs().warnings.size(), size_t(1));
        QVERIFY(
            window.Dialogs().warnings[0].text.contains(Q(window.ProgramFolder().File("test.nsi"))));
    }

    // Covers both ways a script gets written: to the user's own choice for Create Executable and
    // to test.nsi for View Script.
    void aScriptThatCannotBeWrittenLaunchesNothing() {
        WindowFixture window;
        window.SetName("Demo");
        window.SetValue("Application Version", "1.0");
        window.AddFiles({Q(window.ProgramFolder().Write("demo.exe", "MZ"))});
        // A folder where the script should go: it cannot be created.
        window.Dialogs().saveAnswers.push_back(Q(window.ProgramFolder().File("missing/demo.nsi")));
        Trigger(window.Form(), "CreateExecutable");
        // A folder with the scratch file's own name blocks the write, because a path that is a
        // folder cannot be opened as a file for writing.
        std::filesystem::create_directories(window.ProgramFolder().File("test.nsi"));
        Trigger(window.Form(), "ViewScript");
        // One error from each of the two commands; the first must not keep the second from being
        // reported.
        QCOMPARE(window.Dialogs().errors.size(), size_t(2));
        QVERIFY(window.Dialogs().errors[0].startsWith("Cannot create file "));
        QVERIFY(window.Form().CurrentScriptPath().empty()); // not saved, so not bound
        QVERIFY(window.Launcher().compilerStarts.empty());
        QVERIFY(window.Launcher().documents.isEmpty());
    }
};

// QTEST_MAIN supplies main and the application object. The moc file is included below it because
// the class with Q_OBJECT is declared in this source file and not in a header, so its meta-object
// code must be compiled here.
QTEST_MAIN(CompileCommandsTest)
#include "CompileCommandsTest.moc"
