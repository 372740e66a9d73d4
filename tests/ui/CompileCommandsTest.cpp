// View Script and Create Executable on the real window; the launcher only records.
#include "tests/ui/support/WindowFixture.h"

#include <QAction>
#include <QTableView>
#include <QTest>
#include <QTreeView>

#include <filesystem>

using namespace quarix;
using namespace quarix::testing;

class CompileCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void notEnoughInformationWritesNothing_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("withFile");
        QTest::newRow("empty name") << QString() << true;
        QTest::newRow("no files") << QString("Demo") << false;
    }

    void notEnoughInformationWritesNothing() {
        QFETCH(QString, name);
        QFETCH(bool, withFile);
        WindowFixture window;
        QVERIFY(window.ShowActive());
        const std::string bound = window.ProgramFolder().Write("bound.nsi", "untouched");
        window.Dialogs().openAnswers.push_back(Q(bound));
        window.Dialogs().yesNoAnswers.push_back(true);
        Trigger(window.Form(), "Open1");
        window.SetName(name);
        if (withFile) {
            window.AddFiles({"/app/demo.exe"});
        }
        QTest::keyClick(&window.FileList(), Qt::Key_F9);
        QCOMPARE(window.Dialogs().warnings.size(), size_t(1));
        QCOMPARE(window.Dialogs().warnings[0].caption, "Warning");
        QCOMPARE(window.Dialogs().warnings[0].text, "You have not entered enough information");
        QCOMPARE(ReadBytes(bound), "untouched");
        QVERIFY(!std::filesystem::exists(window.ProgramFolder().File("test.nsi")));
        QVERIFY(window.Launcher().compilerStarts.empty());
    }

    void aNewProjectCompilesTheScratchScript() {
        WindowFixture window;
        MainWindow& form = window.Form();
        window.SetName("Demo");
        window.AddFiles({Q(window.ProgramFolder().Write("demo.exe", "MZ"))});
        Trigger(form, "CreateExecutable");
        QVERIFY(window.Dialogs().warnings.empty());
        const std::string scratch = window.ProgramFolder().File("test.nsi");
        QVERIFY(ReadBytes(scratch).starts_with(";Created by QUARIX\r\n"));
        QCOMPARE(window.Launcher().compilerStarts.size(), size_t(1));
        QCOMPARE(window.Launcher().compilerStarts[0].scriptPath, Q(scratch));
        QCOMPARE(window.Launcher().compilerStarts[0].nsisDir, Q(form.Startup().NsisDir));
        QVERIFY(form.CurrentScriptPath().empty());
        // The scratch script is no save: the project is still new and modified.
        QCOMPARE(form.windowTitle(), "QUARIX*");

        // So a later "Save" still asks for a path.
        window.Dialogs().saveAnswers.push_back(std::nullopt);
        Trigger(form, "Save2");
        QCOMPARE(window.Dialogs().saveNamesProposed.size(), size_t(1));
    }

    void aBlankNameIsEnoughInformationButNotAName() {
        WindowFixture window;
        window.SetName(" ");
        window.AddFiles({Q(window.ProgramFolder().Write("demo.exe", "MZ"))});
        Trigger(window.Form(), "CreateExecutable");
        // Not the warning: the check's error, listed where the compile would run.
        QVERIFY(window.Dialogs().warnings.empty());
        QCOMPARE(window.Launcher().compilerStarts.size(), size_t(1));
        QVERIFY(HasErrors(window.Launcher().compilerStarts[0].problems));
        QCOMPARE(window.Launcher().compilerStarts[0].problems[0].place.label, "Application Name");
        QVERIFY(!std::filesystem::exists(window.ProgramFolder().File("test.nsi")));
    }

    void aBoundProjectCompilesItsOwnFile() {
        WindowFixture window;
        MainWindow& form = window.Form();
        window.SetName("Demo");
        window.AddFiles({Q(window.ProgramFolder().Write("demo.exe", "MZ"))});
        const std::string bound = window.ProgramFolder().File("with blanks /X.nsi");
        std::filesystem::create_directories(window.ProgramFolder().File("with blanks "));
        window.Dialogs().saveAnswers.push_back(Q(bound));
        Trigger(form, "Save1");
        const QString title = form.windowTitle();

        window.AddFiles({Q(window.ProgramFolder().Write("added later.txt", "text"))});
        Trigger(form, "CreateExecutable");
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
        const std::string saved = ReadBytes(bound);
        const QString title = form.windowTitle();

        window.AddFiles({"/app/new.exe"}); // no name: View Script shows it all the same
        Trigger(form, "ViewScript");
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
        window.Launcher().openSucceeds = false;
        Trigger(window.Form(), "ViewScript");
        QCOMPARE(window.Dialogs().warnings.size(), size_t(1));
        QVERIFY(
            window.Dialogs().warnings[0].text.contains(Q(window.ProgramFolder().File("test.nsi"))));
    }

    void aScriptThatCannotBeWrittenLaunchesNothing() {
        WindowFixture window;
        window.SetName("Demo");
        window.AddFiles({Q(window.ProgramFolder().Write("demo.exe", "MZ"))});
        // A folder where the scratch script should go: it cannot be created.
        std::filesystem::create_directories(window.ProgramFolder().File("test.nsi"));
        Trigger(window.Form(), "CreateExecutable");
        Trigger(window.Form(), "ViewScript");
        QCOMPARE(window.Dialogs().errors.size(), size_t(2));
        QVERIFY(window.Dialogs().errors[0].startsWith("Cannot create file "));
        QVERIFY(window.Launcher().compilerStarts.empty());
        QVERIFY(window.Launcher().documents.isEmpty());
    }
};

QTEST_MAIN(CompileCommandsTest)
#include "CompileCommandsTest.moc"
