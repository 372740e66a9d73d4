// quarix-cli and the window read and write the same files: what one writes, the other
// opens without a question and writes back byte for byte.
#include "tests/ui/support/WindowFixture.h"

#include <QAction>
#include <QProcess>
#include <QTableView>
#include <QTest>

using namespace quarix;
using namespace quarix::testing;

namespace {

// Runs the built quarix-cli; returns its standard output, failing the test on an exit
// code other than 0.
QByteArray Cli(const QStringList& arguments, const std::string& folder) {
    QProcess cli;
    // Lets the arguments use bare names such as cli.nsi for files in the test's folder.
    cli.setWorkingDirectory(Q(folder));
    cli.start(QUARIX_CLI, arguments);
    // Waits up to 30 seconds; the result is also false when the program could not be started.
    const bool finished = cli.waitForFinished(30000);
    if (!finished || cli.exitStatus() != QProcess::NormalExit || cli.exitCode() != 0) {
        qWarning() << "quarix-cli" << arguments << "failed:" << cli.readAllStandardError();
        // A marker, not a failure by itself, so the caller must check the result. It differs from
        // the empty output expected of new and set, and the add calls compare against it by name.
        return "FAILED";
    }
    return cli.readAllStandardOutput();
}

} // namespace

class CliRoundTripTest : public QObject {
    Q_OBJECT

private slots:
    void aScriptTheCliWroteOpensInTheWindowUnchanged() {
        WindowFixture window;
        const TempDir& folder = window.ProgramFolder();
        folder.Write("app.exe", "MZ");
        folder.Write("app.ini", "[a]");
        folder.Write("readme.txt", "text");
        const std::string script = folder.File("cli.nsi");
        QCOMPARE(Cli({"new", "cli.nsi"}, folder.Path()), QByteArray());
        QCOMPARE(Cli({"set", "cli.nsi", "Application Name=Demo App", "Application Version=1.2",
                      "Installation Path=$PROGRAMFILES\\${APPLICATION_PUBLISHER}"},
                     folder.Path()),
                 QByteArray());
        QVERIFY(Cli({"add", "cli.nsi", "app.exe", "app.ini"}, folder.Path()) != "FAILED");
        // Gives the options in both spellings, --name=value and --name value.
        QVERIFY(Cli({"add", "cli.nsi", "readme.txt", "--folder", "docs/en", "--shortcut=no",
                     "--uninstall", "no"},
                    folder.Path()) != "FAILED");
        // Taken before the window opens the file; the save at the end must reproduce these bytes.
        const std::string written = ReadBytes(script);

        MainWindow& form = window.Form();
        form.OpenFile(Q(script));
        QVERIFY(window.Dialogs().questions.empty());
        QVERIFY(window.Dialogs().errors.empty());
        // app.exe and app.ini were added by one call without options, yet only app.exe gets yes
        // for both flags. readme.txt has no twice because its options said so.
        QCOMPARE(window.FileRows(), (QStringList{Q(folder.File("app.exe")) + "|yes|yes",
                                                 Q(folder.File("app.ini")) + "|no|no",
                                                 Q(folder.File("readme.txt")) + "|no|no"}));
        // The folder given as docs/en comes back with a backslash.
        QCOMPARE(window.FolderRows().last(), Q(folder.File("readme.txt")) + "|docs\\en");
        QVERIFY(window.SetupRows().contains("Application Name=Demo App"));
        QVERIFY(window.SetupRows().contains(
            "Installation Path=$PROGRAMFILES\\${APPLICATION_PUBLISHER}"));

        form.findChild<QAction*>("Save2")->trigger(); // bound to an existing file: no dialog
        QVERIFY(window.Dialogs().unexpected.isEmpty());
        QCOMPARE(ReadBytes(script), written);
    }

    void aScriptTheWindowWroteReadsInTheCliUnchanged() {
        WindowFixture window;
        const TempDir& folder = window.ProgramFolder();
        window.AddFiles({"/src/app.exe", "/src/read me.txt"});
        // Column 1 holds the value; rows 0 and 1 are the name and the version, as the JSON below
        // confirms.
        QAbstractItemModel& setup = *window.Setup().model();
        setup.setData(setup.index(0, 1), "Window App");
        setup.setData(setup.index(1, 1), "3.0");
        const std::string script = folder.File("window.nsi");
        // Queued before the trigger, because Save1 asks for a path and the fake dialog must have
        // its answer ready.
        window.Dialogs().saveAnswers.push_back(Q(script));
        window.Form().findChild<QAction*>("Save1")->trigger();
        const std::string written = ReadBytes(script);

        const QByteArray json = Cli({"show", "window.nsi", "--json"}, folder.Path());
        QVERIFY2(json.contains("\"Application Name\": \"Window App\""), json.constData());
        QVERIFY(json.contains("\"Application Version\": \"3.0\""));
        QVERIFY(json.contains("{\"path\": \"/src/read me.txt\", \"folder\": \"\", \"shortcut\": "
                              "true, \"uninstall\": true}"));
        // Setting a value to what it is writes the same bytes again.
        QCOMPARE(Cli({"set", "window.nsi", "application name=Window App"}, folder.Path()),
                 QByteArray());
        // The key in the call above is in lower case. Equal bytes show that it matched the
        // existing row and that the stored spelling was kept.
        QCOMPARE(ReadBytes(script), written);
    }
};

QTEST_MAIN(CliRoundTripTest)
#include "CliRoundTripTest.moc"
