// Drives the compile window with the real makensis, a missing one, and a slow fake.
#include "ui/CompileWindow.h"
#include "model/FileEntry.h"
#include "model/Project.h"
#include "model/ScriptLines.h"
#include "model/StartupData.h"
#include "platform/NsisLocation.h"
#include "platform/WineRunner.h"
#include "script/Generator.h"
#include "tests/support/TempDir.h"
#include "ui/ProblemList.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <fstream>

using namespace quarix;
using namespace quarix::testing;

namespace {

// An upper limit, not a delay: the QTRY macros go on as soon as their condition holds, so only a
// failing test waits this long.
constexpr int kCompileTimeoutMs = 60000;

// Converts a path in the system's local encoding to Qt's text. The tests use it wherever a
// std::string path is passed to the window or compared with its texts.
QString FromBytes(const std::string& bytes) {
    return QString::fromLocal8Bit(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Writes the script of a small project with real files; every path has blanks.
QString WriteGeneratedScript(const TempDir& work) {
    const std::string sourceDir = work.File("my files");
    std::filesystem::create_directories(sourceDir);
    Project project;
    // Name and version are what the default installer name is built from: "My Project" and "1.0"
    // give "My Project 1.0 Setup.exe", which the first test expects. Changing them here changes
    // that test too.
    project.setup.Write("Application Name", "My Project");
    project.setup.Write("Application Version", "1.0");
    project.setup.Write("Application Publisher", "Example Soft");
    project.setup.Write("Application Website", "https://example.org/");
    project.setup.Write("Installation Graphics", "(default)");
    project.setup.Write("Installation Path", "(default)");
    project.setup.Write("Installation License", "(none)");
    project.setup.Write("Installer File", "(default)");
    // The order counts: "read me.txt" is the second entry, index 1, and the test of the error line
    // expects it as "Row 2".
    for (const char* name : {"my tool.exe", "read me.txt", "settings.ini"}) {
        const std::string path = sourceDir + "/" + name;
        // The temporary stream is closed at the end of this statement, so the content is on disk
        // before the path is handed to NewFileEntry.
        std::ofstream(path) << "content of " << name;
        project.files.push_back(NewFileEntry(path));
    }
    StartupData startup;
    startup.ProgramDir = QUARIX_CONFIG_DIR; // the shipped graphics.ini
    ScriptLines lines;
    CreateScript(project, startup, lines);
    // The script gets a folder apart from its source files. The installer is later looked for
    // beside the script, so this is also where the output must land.
    const std::string scriptDir = work.File("script folder");
    std::filesystem::create_directories(scriptDir);
    const std::string scriptPath = scriptDir + "/My Project.nsi";
    lines.WriteToFile(scriptPath);
    return FromBytes(scriptPath);
}

// True while the process exists and has not ended (an ended child that nobody has
// reaped yet is a zombie: it runs no more).
bool ProcessRuns(const QString& pidFile) {
    QFile file(pidFile);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    // The shell's echo ends the number with a newline, which must not get into the path. If the
    // file exists but is still empty, the path becomes "/proc//stat", the kernel's overall
    // statistics; that text has no ")", so the result below is false, as it should be.
    const QByteArray pid = file.readAll().trimmed();
    QFile stat(QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(pid)));
    if (!stat.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray text = stat.readAll();
    // The line reads like "123 (sh) S 1 ...", and the name in parentheses may itself hold blanks
    // or a ")". Searching from the end finds the real closing one, here at index 7, and the state
    // letter stands two further on, at index 9. The length is checked first so that a cut-off text
    // is not read past its end.
    const qsizetype afterName = text.lastIndexOf(')');
    return afterName >= 0 && text.size() > afterName + 2 && text[afterName + 2] != 'Z';
}

} // namespace

// Every test follows one path: prepare a folder and a script, start a compile, let the event loop
// run until the window reports the end, then read status line, buttons and files. The tests with
// the real makensis skip themselves where it is not installed; the others bring a shell script of
// that name or need none.
class CompileWindowTest : public QObject {
    Q_OBJECT

private slots:
    void CompilesAGeneratedScriptWhosePathHasBlanks();
    void AFailedCompileShowsTheExitCodeAndFirstError();
    void TheStatusLineCountsMakensisWarnings_data();
    void TheStatusLineCountsMakensisWarnings();
    void TheErrorLineNamesItsRowAndAClickChoosesIt();
    void OnlyAWindowsProgramThisBuildWroteIsASuccess_data();
    void OnlyAWindowsProgramThisBuildWroteIsASuccess();
    void MissingCompilerIsNamedInPlainWords_data();
    void MissingCompilerIsNamedInPlainWords();
    void EndingTheWindowEndsTheCompiler_data();
    void EndingTheWindowEndsTheCompiler();
};

void CompileWindowTest::CompilesAGeneratedScriptWhosePathHasBlanks() {
    // QSKIP returns from the test, so nothing after it runs without a compiler folder.
    const std::string nsisDir = FindNsisDir();
    if (nsisDir.empty()) {
        QSKIP("makensis not found");
    }
    TempDir work;
    const QString scriptPath = WriteGeneratedScript(work);

    CompileWindow window;
    // The spy has to exist before Compile is called, since it records only signals sent after its
    // construction and a compile may end early.
    QSignalSpy finished(&window, &CompileWindow::CompileFinished);
    window.show();
    window.Compile(FromBytes(nsisDir), scriptPath);
    // Both states are right at this point: the compile is still going, or it has already reported
    // its end.
    QVERIFY(window.IsRunning() || finished.count() == 1);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kCompileTimeoutMs);

    QCOMPARE(finished.at(0).at(0).toBool(), true);
    // The installer is expected in the script's folder although that is not the test's working
    // folder.
    const QString installer = QFileInfo(scriptPath).absolutePath() + "/My Project 1.0 Setup.exe";
    QCOMPARE(window.InstallerPath(), installer);
    QVERIFY(QFileInfo(installer).isFile());
    QVERIFY2(window.StatusText().contains(installer), qPrintable(window.StatusText()));
    QVERIFY(window.findChild<QPlainTextEdit*>("CompileOutput")->toPlainText().contains("Output:"));
    QVERIFY(window.findChild<QProgressBar*>("CompileBusy")->isHidden());
    QVERIFY(window.findChild<QPushButton*>("OpenFolder")->isEnabled());

    // The installer is offered for a test run and a rehearsal exactly when wine can run
    // it; nothing runs before the user asks.
    const std::string wine = FindWineOnPath();
    for (const char* name : {"TestInstaller", "Rehearse"}) {
        auto* button = window.findChild<QPushButton*>(name);
        // Compared with the machine's real state, so the test holds with and without wine. Without
        // it the buttons are off and their tooltips must give the reason.
        QCOMPARE(button->isEnabled(), !wine.empty());
        if (wine.empty()) {
            QVERIFY(button->toolTip().contains("wine"));
        }
    }
    // An empty program means that no installer run has been started, although the button may be
    // enabled by now.
    QVERIFY(window.TestInstallerCall().program.empty());

    // A picture for the README, taken when asked (run under Xvfb).
    const QString screenshot = qEnvironmentVariable("QUARIX_COMPILE_SCREENSHOT");
    if (!screenshot.isEmpty()) {
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.grab().save(screenshot));
    }
}

void CompileWindowTest::AFailedCompileShowsTheExitCodeAndFirstError() {
    const std::string nsisDir = FindNsisDir();
    if (nsisDir.empty()) {
        QSKIP("makensis not found");
    }
    TempDir work;
    // The unknown command stands outside any section, in the second line, so makensis stops there
    // with exit code 1 and does not get as far as writing "never.exe".
    const std::string script =
        work.Write("broken script.nsi", "OutFile \"never.exe\"\r\nNoSuchCommand here\r\n"
                                        "Section\r\nSectionEnd\r\n");
    CompileWindow window;
    QSignalSpy finished(&window, &CompileWindow::CompileFinished);
    window.Compile(FromBytes(nsisDir), FromBytes(script));
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kCompileTimeoutMs);

    QCOMPARE(finished.at(0).at(0).toBool(), false);
    const QString status = window.StatusText();
    QVERIFY2(status.contains("exit code 1"), qPrintable(status));
    // The status must quote the error itself besides the code, so the user need not search the
    // output for it.
    QVERIFY2(status.contains("NoSuchCommand"), qPrintable(status));
    QVERIFY(window.InstallerPath().isEmpty());
    QVERIFY(!window.findChild<QPushButton*>("OpenFolder")->isEnabled());
    QVERIFY(!window.findChild<QPushButton*>("TestInstaller")->isEnabled());
}

// A row holds the section's body and the beginning of the status line. None, one and three cover
// the three wordings: no count at all, the singular "1 warning" and the plural.
void CompileWindowTest::TheStatusLineCountsMakensisWarnings_data() {
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("status");
    QTest::newRow("none") << ""
                          << "Installer created: ";
    QTest::newRow("one") << "  DetailPrint \"$abc\"\r\n"
                         << "Installer created, 1 warning: ";
    QTest::newRow("three") << "  DetailPrint \"$abc\"\r\n  DetailPrint \"$def\"\r\n"
                              "  DetailPrint \"$ghi\"\r\n"
                           << "Installer created, 3 warnings: ";
}

void CompileWindowTest::TheStatusLineCountsMakensisWarnings() {
    QFETCH(QString, body);
    QFETCH(QString, status);
    const std::string nsisDir = FindNsisDir();
    if (nsisDir.empty()) {
        QSKIP("makensis not found");
    }
    TempDir work;
    // Unknown variables: makensis leaves them as they stand and warns once for each.
    const std::string script = work.Write("warned.nsi", "OutFile \"warned.exe\"\r\nSection\r\n" +
                                                            body.toStdString() + "SectionEnd\r\n");
    CompileWindow window;
    QSignalSpy finished(&window, &CompileWindow::CompileFinished);
    window.Compile(FromBytes(nsisDir), FromBytes(script));
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kCompileTimeoutMs);
    QCOMPARE(finished.at(0).at(0).toBool(), true);
    // The whole text is compared, not a part of it: for the row "three" it must be "Installer
    // created, 3 warnings: " followed directly by the installer's path.
    QCOMPARE(window.StatusText(), status + window.InstallerPath());
}

void CompileWindowTest::TheErrorLineNamesItsRowAndAClickChoosesIt() {
    const std::string nsisDir = FindNsisDir();
    if (nsisDir.empty()) {
        QSKIP("makensis not found");
    }
    TempDir work;
    // The script must be written while the file still exists, because its entry is made from the
    // file on disk. Removed afterwards, the file is missing for makensis only.
    const QString scriptPath = WriteGeneratedScript(work);
    // A file that goes after the script was written: makensis stops at its File line.
    const std::string gone = work.File("my files/read me.txt");
    std::filesystem::remove(gone);

    CompileWindow window;
    // The window is shown here, unlike in the other failure test, because the list's visibility
    // and a real mouse click depend on it.
    window.show();
    QSignalSpy finished(&window, &CompileWindow::CompileFinished);
    QSignalSpy chosen(&window, &CompileWindow::PlaceChosen);
    window.Compile(FromBytes(nsisDir), scriptPath);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kCompileTimeoutMs);
    QCOMPARE(finished.at(0).at(0).toBool(), false);

    auto* list = window.findChild<ProblemList*>();
    QVERIFY(list->isVisible());
    QCOMPARE(list->RowCount(), 1);
    QCOMPARE(list->Text(0, ProblemList::SeverityColumn), "Error");
    // The list counts rows from 1 for the reader, while the place sent on a click counts from 0;
    // "Row 2" here and row 1 at the end are the same file.
    QCOMPARE(list->Text(0, ProblemList::PlaceColumn), "Row 2: " + FromBytes(gone));
    const QString message = list->Text(0, ProblemList::MessageColumn);
    QVERIFY2(message.startsWith("makensis stopped at line ") &&
                 message.endsWith(": File \"" + FromBytes(gone) + "\""),
             qPrintable(message));

    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The position is worked out anew at each use, because the layout may still move the cell
    // while the window settles. A point computed once could be stale by the time of the click.
    const auto cell = [list] { return list->CellRect(0, ProblemList::MessageColumn).center(); };
    // A click outside the viewport would hit no cell, so the test waits until the cell's centre
    // lies within it.
    QTRY_VERIFY(list->viewport()->rect().contains(cell()));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, cell());
    QCOMPARE(chosen.count(), 1);
    // The signal's argument arrives as a QVariant and is turned back into the place, which should
    // carry enough to find the file: its kind, its index and its full path.
    const auto place = chosen.at(0).at(0).value<ProblemPlace>();
    QCOMPARE(place.kind, ProblemPlace::Kind::File);
    QCOMPARE(place.row, size_t(1));
    QCOMPARE(place.path, gone);
}

void CompileWindowTest::OnlyAWindowsProgramThisBuildWroteIsASuccess_data() {
    QTest::addColumn<QString>("body");   // of the stand-in makensis
    QTest::addColumn<QString>("status"); // %1: the installer's path
    QTest::addColumn<bool>("succeeded");
    QTest::addColumn<bool>("leftThere"); // the installer exists after the build
    // The least a Windows program begins with: "MZ", the PE header's offset (64) at 0x3C,
    // and the PE header there.
    const QString windowsProgram =
        QStringLiteral("printf 'MZ%058d\\100\\000\\000\\000PE\\000\\000' 0 > Setup.exe\n");
    QTest::newRow("exits 0 without writing; an older installer is there")
        << "echo 'Output: \"old.exe\"'\n"
        << "makensis reported success, but did not write the installer %1: the file there is "
           "older than this build."
        << false << true;
    QTest::newRow("names a file that does not exist")
        << "echo 'Output: \"Setup.exe\"'\n"
        << "makensis reported success, but the installer %1 does not exist." << false << false;
    QTest::newRow("writes a file that is no Windows program")
        << "echo 'Output: \"Setup.exe\"'\necho 'not a program' > Setup.exe\n"
        << "makensis reported success, but %1 is not a Windows program; it was removed." << false
        << false;
    // The two bytes written do not count as an installer once the exit code is 1, and they are
    // removed. The error text is sent to the error stream, so the row also shows that this stream
    // reaches the status line.
    QTest::newRow("fails half way through writing")
        << "echo 'Output: \"Setup.exe\"'\nprintf MZ > Setup.exe\necho 'Error: disk full' >&2\n"
           "exit 1\n"
        << "makensis failed with exit code 1: Error: disk full; the unfinished installer %1 was "
           "removed"
        << false << false;
    // The shell's printf gives "MZ" (2 bytes) and a zero padded to 58 digits, which makes 60, or
    // 0x3C. There stand octal 100, which is 64, and three null bytes as the offset, so the "PE"
    // mark begins at byte 64.
    QTest::newRow("writes a Windows program") << "echo 'Output: \"Setup.exe\"'\n" + windowsProgram
                                              << "Installer created: %1" << true << true;
}

void CompileWindowTest::OnlyAWindowsProgramThisBuildWroteIsASuccess() {
    QFETCH(QString, body);
    QFETCH(QString, status);
    QFETCH(bool, succeeded);
    QFETCH(bool, leftThere);
    TempDir work;
    std::filesystem::create_directories(work.File("nsis"));
    // The body writes "Setup.exe" without a folder, while the test looks for it beside the script.
    // So the row passes only if the compiler is run with the script's folder as its working
    // folder.
    work.WriteProgram("nsis/makensis", "#!/bin/sh\n" + body.toStdString());
    // An installer of an earlier build, an hour old.
    const std::string old = work.Write("old.exe", "MZ an earlier build's installer");
    // A file just written would carry the present time and could pass for the result of this
    // build; set back an hour, it is clearly older.
    std::filesystem::last_write_time(old, std::filesystem::file_time_type::clock::now() -
                                              std::chrono::hours(1));
    const QString script = FromBytes(work.Write("setup.nsi", "OutFile \"Setup.exe\"\r\n"));
    const QString installer =
        FromBytes(work.File(body.contains("old.exe") ? "old.exe" : "Setup.exe"));

    CompileWindow window;
    QSignalSpy finished(&window, &CompileWindow::CompileFinished);
    window.Compile(FromBytes(work.File("nsis")), script);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kCompileTimeoutMs);

    QCOMPARE(finished.at(0).at(0).toBool(), succeeded);
    QCOMPARE(window.StatusText(), status.arg(installer));
    // After a failure the path must be empty, even when the status line still names the file.
    QCOMPARE(window.InstallerPath(), succeeded ? installer : QString());
    QCOMPARE(QFileInfo::exists(installer), leftThere);
    // Checked for every row: cleaning up after a bad build must not reach files that the build did
    // not write.
    QCOMPARE(ReadBytes(old), "MZ an earlier build's installer");
    QCOMPARE(window.findChild<QPushButton*>("OpenFolder")->isEnabled(), succeeded);
    QCOMPARE(window.findChild<QPushButton*>("TestInstaller")->isEnabled(),
             succeeded && !FindWineOnPath().empty());
    QCOMPARE(window.findChild<QPushButton*>("Rehearse")->isEnabled(),
             succeeded && !FindWineOnPath().empty());
}

void CompileWindowTest::MissingCompilerIsNamedInPlainWords_data() {
    QTest::addColumn<bool>("emptyNsisDir");
    QTest::newRow("no NSIS folder") << true;
    QTest::newRow("folder without makensis") << false;
}

void CompileWindowTest::MissingCompilerIsNamedInPlainWords() {
    QFETCH(bool, emptyNsisDir);
    TempDir work;
    // Two ways to have no compiler: no folder at all, and an existing folder that holds just the
    // test's script.
    const QString nsisDir = emptyNsisDir ? QString() : FromBytes(work.Path());
    const QString script = FromBytes(work.Write("setup.nsi", "OutFile \"a.exe\"\r\n"));

    // The window deletes itself when closed, so the test holds it through a QPointer, which turns
    // null at that moment instead of dangling.
    QPointer<CompileWindow> window = CompileWindow::Start(nsisDir, script, nullptr);
    // Not running is not enough, as that may also be true before the start was tried. The wait
    // ends once a final text has replaced the empty or "Compiling..." status.
    QTRY_VERIFY_WITH_TIMEOUT(!window->IsRunning() && !window->StatusText().isEmpty() &&
                                 window->StatusText() != "Compiling...",
                             kCompileTimeoutMs);
    const QString status = window->StatusText();
    QVERIFY2(status.contains("makensis") || status.contains("NSIS compiler"), qPrintable(status));
    QVERIFY2(status.contains("\"nsis\""), qPrintable(status));
    QVERIFY(window->findChild<QProgressBar*>("CompileBusy")->isHidden());
    QVERIFY(!window->findChild<QPushButton*>("TestInstaller")->isEnabled());
    QVERIFY(!window->findChild<QPushButton*>("OpenFolder")->isEnabled());
    // The deletion may be put off until the event loop runs again, so the next check lets events
    // through instead of testing once.
    window->findChild<QPushButton*>("Close")->click();
    QTRY_VERIFY(window.isNull()); // the window goes when closed
}

void CompileWindowTest::EndingTheWindowEndsTheCompiler_data() {
    QTest::addColumn<bool>("closeWindow");
    QTest::newRow("window closed") << true;
    QTest::newRow("main window destroyed") << false;
}

void CompileWindowTest::EndingTheWindowEndsTheCompiler() {
    QFETCH(bool, closeWindow);
    TempDir work;
    // A "makensis" that begins the installer, then takes its time and starts a child of
    // its own.
    const QString scriptPid = FromBytes(work.File("makensis.pid"));
    const QString childPid = FromBytes(work.File("child.pid"));
    // The order of the commands matters: Setup.exe is begun before the pid files are written, so
    // once both processes are seen running, there is a half-written installer to clean up. "$$" is
    // the shell's own pid and "$!" that of the sleeping child. The final wait keeps the shell
    // alive as the child's parent.
    work.WriteProgram("makensis", "#!/bin/sh\n"
                                  "echo 'Output: \"Setup.exe\"'\n"
                                  "printf MZ > Setup.exe\n"
                                  "echo $$ > '" +
                                      scriptPid.toStdString() +
                                      "'\n"
                                      "sleep 600 &\n"
                                      "echo $! > '" +
                                      childPid.toStdString() +
                                      "'\n"
                                      "wait\n");

    // A plain widget is enough as the main window, since what is tested is just that it owns the
    // compile window.
    auto* mainWindow = new QWidget;
    QPointer<CompileWindow> window = CompileWindow::Start(
        FromBytes(work.Path()), FromBytes(work.File("script.nsi")), mainWindow);
    // Both processes must be running before the window is ended; otherwise their absence at the
    // end would prove nothing.
    QTRY_VERIFY_WITH_TIMEOUT(ProcessRuns(scriptPid) && ProcessRuns(childPid), kCompileTimeoutMs);
    QVERIFY(window->IsRunning());

    if (closeWindow) {
        window->close();
        QTRY_VERIFY(window.isNull());
    } else {
        // The open compile window does not keep Quarix running once its main window
        // closes: the application's loop ends, as it does when the user closes Quarix.
        mainWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(mainWindow));
        bool stillRunning = false;
        QTimer giveUp;
        giveUp.setSingleShot(true);
        // A safeguard for the failing case: if the loop does not end by itself, the timer ends it
        // and leaves a mark, so the test fails instead of hanging.
        connect(&giveUp, &QTimer::timeout, [&stillRunning] {
            stillRunning = true;
            QCoreApplication::quit();
        });
        giveUp.start(kCompileTimeoutMs);
        // The close is queued so that it happens inside the loop started next. Closed beforehand,
        // the window could not end a loop that was not yet running.
        QTimer::singleShot(0, mainWindow, &QWidget::close);
        QApplication::exec();
        QVERIFY(!stillRunning);
    }
    // Needed in both cases. Where the compile window is still open, deleting its parent destroys
    // it at once, so the pointer can be checked without waiting.
    delete mainWindow;
    QVERIFY(window.isNull());
    QTRY_VERIFY_WITH_TIMEOUT(!ProcessRuns(scriptPid), 5000);
    // The child is checked separately, because ending the shell alone would leave its sleep
    // running for ten minutes.
    QTRY_VERIFY_WITH_TIMEOUT(!ProcessRuns(childPid), 5000);
    // A build stopped half way has failed: what it wrote of the installer is gone.
    QVERIFY(!QFileInfo::exists(FromBytes(work.File("Setup.exe"))));
}

QTEST_MAIN(CompileWindowTest)
#include "CompileWindowTest.moc"
