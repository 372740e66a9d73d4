// The window and another program on the same project: a change quarix-cli made since
// the window opened the file is never saved over without a question, and a window with
// nothing unsaved offers to read it again; a damaged project is not opened at all.
#include "tests/ui/support/WindowFixture.h"

#include <QApplication>
#include <QEvent>
#include <QProcess>
#include <QTest>

using namespace quarix;
using namespace quarix::testing;

namespace {

bool Cli(const QStringList& arguments, const std::string& folder) {
    QProcess cli;
    cli.setWorkingDirectory(Q(folder));
    cli.start(QUARIX_CLI, arguments);
    return cli.waitForFinished(30000) && cli.exitStatus() == QProcess::NormalExit &&
           cli.exitCode() == 0;
}

// The window becomes the active one again, as when the user comes back to it.
void Activate(MainWindow& form) {
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&form, &activate);
}

const QString kChangedQuestion =
    "p.nsi was changed by another program since it was opened.\n"
    "Reload it and lose the changes made here, or save over it and lose the other "
    "program's changes?";

// A window bound to p.nsi (one row, app.exe) to which quarix-cli then adds readme.txt.
struct ChangedUnderTheWindow {
    WindowFixture window;
    std::string path;
    QString app;
    QString readme;

    ChangedUnderTheWindow() {
        const TempDir& folder = window.ProgramFolder();
        app = Q(folder.Write("app.exe", "MZ"));
        readme = Q(folder.Write("readme.txt", "text"));
        path = folder.File("p.nsi");
        window.SetName("Demo");
        window.AddFiles({app});
        window.SaveAs(path);
        QVERIFY(Cli({"add", "p.nsi", "readme.txt"}, folder.Path()));
    }
};

} // namespace

class ChangedFileTest : public QObject {
    Q_OBJECT

private slots:
    void savingOverAnotherProgramsChangeAsksFirst_SaveOver() {
        ChangedUnderTheWindow test;
        FakeDialogs& dialogs = test.window.Dialogs();
        test.window.SetValue("Application Version", "2.0");
        dialogs.changedFileAnswers.push_back(ChangedFileChoice::SaveOver);
        Trigger(test.window.Form(), "Save2");
        QCOMPARE(dialogs.changedFileQuestions, std::vector<QString>{kChangedQuestion});
        // The user chose to: the window's project replaces the other program's row.
        QVERIFY(ReadBytes(test.path).find("\"2.0\"") != std::string::npos);
        QVERIFY(ReadBytes(test.path).find("readme.txt") == std::string::npos);
        QVERIFY(!test.window.Form().IsModified());
        QVERIFY(dialogs.unexpected.isEmpty());
    }

    void savingOverAnotherProgramsChangeAsksFirst_Reload() {
        ChangedUnderTheWindow test;
        FakeDialogs& dialogs = test.window.Dialogs();
        test.window.SetValue("Application Version", "2.0");
        const std::string byCli = ReadBytes(test.path);
        dialogs.changedFileAnswers.push_back(ChangedFileChoice::Reload);
        Trigger(test.window.Form(), "Save2");
        QCOMPARE(dialogs.changedFileQuestions.size(), size_t(1));
        QCOMPARE(ReadBytes(test.path), byCli);
        QCOMPARE(test.window.FileRows(),
                 (QStringList{test.app + "|yes|yes", test.readme + "|yes|yes"}));
        QVERIFY(test.window.SetupRows().contains("Application Version="));
        QVERIFY(!test.window.Form().IsModified());
    }

    void savingOverAnotherProgramsChangeAsksFirst_Cancel() {
        ChangedUnderTheWindow test;
        FakeDialogs& dialogs = test.window.Dialogs();
        test.window.SetValue("Application Version", "2.0");
        const std::string byCli = ReadBytes(test.path);
        dialogs.changedFileAnswers.push_back(ChangedFileChoice::Cancel);
        Trigger(test.window.Form(), "Save2");
        QCOMPARE(ReadBytes(test.path), byCli);
        QVERIFY(test.window.Form().IsModified());
        QCOMPARE(test.window.FileRows(), QStringList{test.app + "|yes|yes"});
    }

    // The window's own saves are not another program's: saving twice asks nothing.
    void theWindowsOwnSavesAskNothing() {
        WindowFixture window;
        const std::string path = window.ProgramFolder().File("p.nsi");
        window.SetName("Demo");
        window.SaveAs(path);
        window.SetValue("Application Version", "2.0");
        Trigger(window.Form(), "Save2");
        window.SetValue("Application Version", "3.0");
        Trigger(window.Form(), "Save2");
        Activate(window.Form());
        QVERIFY(window.Dialogs().changedFileQuestions.empty());
        QVERIFY(window.Dialogs().questions.empty());
        QVERIFY(ReadBytes(path).find("\"3.0\"") != std::string::npos);
    }

    // With nothing unsaved, coming back to the window offers to read the file again,
    // once for each change.
    void aWindowWithNothingUnsavedOffersToReload() {
        ChangedUnderTheWindow test;
        FakeDialogs& dialogs = test.window.Dialogs();
        dialogs.yesNoAnswers.push_back(false);
        Activate(test.window.Form());
        QCOMPARE(dialogs.questions.size(), size_t(1));
        QCOMPARE(dialogs.questions[0].text,
                 "p.nsi was changed by another program.\nDo you want to reload it?");
        QCOMPARE(test.window.FileRows().size(), 1);
        Activate(test.window.Form());
        QCOMPARE(dialogs.questions.size(), size_t(1)); // the same change: not asked again

        QVERIFY(Cli({"set", "p.nsi", "Application Version=7"}, test.window.ProgramFolder().Path()));
        dialogs.yesNoAnswers.push_back(true);
        Activate(test.window.Form());
        QCOMPARE(dialogs.questions.size(), size_t(2));
        QCOMPARE(test.window.FileRows(),
                 (QStringList{test.app + "|yes|yes", test.readme + "|yes|yes"}));
        QVERIFY(test.window.SetupRows().contains("Application Version=7"));
        QVERIFY(!test.window.Form().IsModified());
        QVERIFY(dialogs.unexpected.isEmpty());
    }

    // Unsaved changes are never replaced on a whim: the save asks instead.
    void aWindowWithUnsavedChangesDoesNotOfferToReload() {
        ChangedUnderTheWindow test;
        test.window.SetValue("Application Version", "2.0");
        Activate(test.window.Form());
        QVERIFY(test.window.Dialogs().questions.empty());
    }

    // A project cut short is refused when opened, naming the line; the window keeps
    // what it had, so no save can write the damage back.
    void aDamagedProjectIsNotOpened() {
        WindowFixture window;
        const TempDir& folder = window.ProgramFolder();
        const std::string whole = folder.File("whole.nsi");
        window.SetName("Demo");
        window.SaveAs(whole);
        const std::string text = ReadBytes(whole);
        const std::string cut = folder.Write("cut.nsi", text.substr(0, text.size() / 2));
        window.SetName("Other");
        FakeDialogs& dialogs = window.Dialogs();
        dialogs.saveChangesAnswers.push_back(SaveChoice::Discard);
        window.Form().OpenFile(Q(cut));
        QCOMPARE(dialogs.errors.size(), size_t(1));
        QVERIFY2(dialogs.errors[0].startsWith(Q(cut) + " is damaged at line "),
                 qPrintable(dialogs.errors[0]));
        QCOMPARE(window.Form().CurrentScriptPath(), whole);
        QVERIFY(window.SetupRows().contains("Application Name=Other"));
        QCOMPARE(ReadBytes(cut), text.substr(0, text.size() / 2));
    }
};

QTEST_MAIN(ChangedFileTest)
#include "ChangedFileTest.moc"
