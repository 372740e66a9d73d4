// The compile window's Test installer and Rehearse, with a stand-in for wine: a script
// that records how it was started and stays or ends as the case needs, and a booted
// template in a cache folder of the test's own. No Windows program runs.
#include "platform/NsisLocation.h"
#include "tests/support/TempDir.h"
#include "ui/CompileWindow.h"
#include "ui/RehearsalReportModel.h"
#include "ui/RehearsalReportView.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

#include <filesystem>
#include <map>
#include <sstream>

using namespace quarix;
using namespace quarix::testing;

namespace {

namespace fs = std::filesystem;

constexpr int kTimeoutMs = 60000;

// Turns a path in the system's local encoding into Qt's text, for calls to the window and for
// messages.
QString FromBytes(const std::string& bytes) {
    return QString::fromLocal8Bit(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// "name=value" lines, as the stand-in writes them.
std::map<std::string, std::string> ReadRecord(const std::string& path) {
    std::map<std::string, std::string> record;
    std::istringstream lines(ReadBytes(path));
    for (std::string line; std::getline(lines, line);) {
        // Split at the first "=", so a value may contain further ones. A line without "=" is
        // passed over, and if a name occurs again, the later value replaces the earlier one.
        const size_t equals = line.find('=');
        if (equals != std::string::npos) {
            record[line.substr(0, equals)] = line.substr(equals + 1);
        }
    }
    return record;
}

// The pid file may not be written yet. An empty pid is ruled out by itself, because "/proc//stat"
// is an existing file that belongs to no process.
bool ProcessRuns(const std::string& pidFile) {
    const std::string pid = ReadBytes(pidFile);
    QFile stat(QStringLiteral("/proc/%1/stat").arg(FromBytes(pid).trimmed()));
    if (pid.empty() || !stat.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray text = stat.readAll();
    // The state letter follows the last ")", as the process name before it may contain that
    // character too. "Z" marks a process that has ended but was not collected by its parent, which
    // counts as not running.
    const qsizetype afterName = text.lastIndexOf(')');
    return afterName >= 0 && text.size() > afterName + 2 && text[afterName + 2] != 'Z';
}

// Used to show that no throwaway prefix is left, whatever random ending its name had. Searching
// backwards from position 0 can match only at the very start of the name. The folder must exist,
// or the iterator throws.
bool HasEntryStartingWith(const std::string& folder, const std::string& start) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().rfind(start, 0) == 0) {
            return true;
        }
    }
    return false;
}

// A cache folder with a template that looks booted, a wine stand-in beside a wineserver
// stand-in that logs its calls, a work folder for the copies, and a built installer.
struct WineStage {
    // Must stay the first member: cache and work are initialised from it, and members are
    // initialised in the order of their declaration. Being destroyed last, it also keeps the
    // folder in place while the others go.
    TempDir dir;
    std::string wine;
    std::string cache = dir.File("cache");
    std::string work = dir.File("work");
    std::string installer;

    // `then` is the shell code the stand-in runs after recording; `$1` is its first argument.
    explicit WineStage(const std::string& then) {
        fs::create_directories(dir.File("bin"));
        fs::create_directories(dir.File("build"));
        // A version query is answered at once and leaves no record. Any other call appends to the
        // record, where "z", "documents" and "installer" appear only if their condition holds, so
        // the tests check them by presence. For the installer, "R:\Setup.exe" is cut to
        // "Setup.exe" and the file of that name on the prefix's r: drive is compared byte for byte
        // with the built one.
        wine = dir.WriteProgram("bin/wine",
                                "#!/bin/sh\n"
                                "[ \"$1\" = --version ] && echo wine-stand-in-1 && exit 0\n"
                                "{\n"
                                "  echo \"prefix=$WINEPREFIX\"\n"
                                "  echo \"display=$DISPLAY\"\n"
                                "  echo \"args=$*\"\n"
                                "  [ -e \"$WINEPREFIX/dosdevices/z:\" ] && echo z=there\n"
                                "  d=\"$WINEPREFIX/drive_c/users/me/Documents\"\n"
                                "  [ -d \"$d\" ] && [ ! -L \"$d\" ] && echo documents=folder\n"
                                "  n=$(printf %s \"$1\" | sed 's/^R:\\\\//')\n"
                                "  cmp -s \"$WINEPREFIX/dosdevices/r:/$n\" \"" +
                                    dir.File("build/Setup.exe") +
                                    "\" && echo installer=copied\n"
                                    "} >> \"" +
                                    dir.File("record") + "\"\n" + then + "\n");
        // Logs the prefix and the arguments, so a test can later find "<prefix> -k", the call that
        // ends what still runs in a prefix.
        dir.WriteProgram("bin/wineserver", "#!/bin/sh\necho \"$WINEPREFIX $*\" >> \"" +
                                               dir.File("server-log") + "\"\n");
        const std::string booted = cache + "/wine-template-win64";
        fs::create_directories(booted + "/drive_c/windows/system32");
        fs::create_directories(booted + "/drive_c/users/me/Documents");
        fs::create_directories(booted + "/dosdevices");
        // The link is relative, so in a copy of the template it leads to the copy's own drive_c
        // and not back to the template's.
        fs::create_directory_symlink("../drive_c", booted + "/dosdevices/c:");
        // The template has a drive for the whole Linux file system on purpose: the test of the
        // throwaway prefix can then show that its copy lacks it.
        fs::create_directory_symlink("/", booted + "/dosdevices/z:");
        dir.Write("cache/wine-template-win64/system.reg", "WINE REGISTRY Version 2\n");
        dir.Write("cache/wine-template-win64/user.reg", "WINE REGISTRY Version 2\n");
        // Booted by this wine, of this version: it is used as it is.
        dir.Write("cache/wine-template-win64/quarix-template-booted", wine + "\nwine-stand-in-1");
        // Created up front, since searching it for leftovers needs a folder even if no copy was
        // ever made.
        fs::create_directories(work);
    }

    WineSetup Setup() const { return {wine, cache, work}; }
    std::string Record() const { return dir.File("record"); }
    std::string Pid() const { return dir.File("pid"); } // where "$(dirname "$0")/../pid" is
    std::string ServerLog() const { return dir.File("server-log"); }

    // Builds the installer with the real makensis; false when there is none.
    bool Build(CompileWindow& window, bool broken = false) {
        // Starts a compile and stays until it has ended. True tells that it ended, not that it
        // succeeded: with `broken` set the result is true and the installer path empty. A compile
        // that outlasts the time limit gives false as well.
        const std::string nsisDir = FindNsisDir();
        if (nsisDir.empty()) {
            return false;
        }
        const std::string script =
            dir.Write("build/setup.nsi", std::string("OutFile \"Setup.exe\"\r\n") +
                                             (broken ? "NoSuchCommand\r\n" : "") +
                                             "Section\r\nSectionEnd\r\n");
        QSignalSpy finished(&window, &CompileWindow::CompileFinished);
        window.Compile(FromBytes(nsisDir), FromBytes(script));
        // If the signal came before the wait began, wait sees no new one and returns false. The
        // spy's list is therefore asked too before giving up.
        if (!finished.wait(kTimeoutMs) && finished.isEmpty()) {
            return false;
        }
        installer = window.InstallerPath().toStdString();
        return true;
    }
};

QPushButton* Button(CompileWindow& window, const char* name) {
    return window.findChild<QPushButton*>(name);
}

} // namespace

class CompileWindowWineTest : public QObject {
    Q_OBJECT

private slots:
    void InstallerButtonsNeedABuildAndWine_data();
    void InstallerButtonsNeedABuildAndWine();
    void TestInstallerRunsInAThrowawayPrefix_data();
    void TestInstallerRunsInAThrowawayPrefix();
    void RehearseShowsProgressAndTheReport();
    void ARehearsalEndsWhenCancelledOrClosed_data();
    void ARehearsalEndsWhenCancelledOrClosed();
};

// The fourth combination, a failed build without wine, is left out; either lack alone already has
// to turn the buttons off.
void CompileWindowWineTest::InstallerButtonsNeedABuildAndWine_data() {
    QTest::addColumn<bool>("wine");
    QTest::addColumn<bool>("broken");
    QTest::newRow("built, wine") << true << false;
    QTest::newRow("built, no wine") << false << false;
    QTest::newRow("failed, wine") << true << true;
}

void CompileWindowWineTest::InstallerButtonsNeedABuildAndWine() {
    QFETCH(bool, wine);
    QFETCH(bool, broken);
    WineStage stage("exit 0");
    CompileWindow window;
    // An empty setup plays the part of a machine without wine, even when wine is installed where
    // the test runs.
    window.UseWine(wine ? stage.Setup() : WineSetup{});
    QVERIFY(!Button(window, "Rehearse")->isEnabled()); // nothing built yet
    if (!stage.Build(window, broken)) {
        QSKIP("makensis not found");
    }
    // Both conditions are needed. The row "failed, wine" has wine but no installer, so it expects
    // the buttons to stay off.
    const bool offered = wine && !broken;
    QCOMPARE(Button(window, "Rehearse")->isEnabled(), offered);
    QCOMPARE(Button(window, "TestInstaller")->isEnabled(), offered);
    // Cancel belongs to a running rehearsal, so a finished build must not bring it up.
    QVERIFY(Button(window, "CancelRehearsal")->isHidden());
    if (!wine) {
        // The cause and the way out, in words, not only a greyed button.
        QVERIFY2(window.StatusText().contains("wine was not found"),
                 qPrintable(window.StatusText()));
        QVERIFY(window.StatusText().contains("apt install wine"));
        QVERIFY(Button(window, "Rehearse")->toolTip().contains("wine"));
    }
}

void CompileWindowWineTest::TestInstallerRunsInAThrowawayPrefix_data() {
    QTest::addColumn<QString>("then");
    QTest::addColumn<bool>("closeWindow");
    QTest::addColumn<QString>("status");
    QTest::newRow("the installer ends") << "exit 0" << false << "its throwaway prefix is removed";
    QTest::newRow("the window closes")
        << "echo $$ > \"$(dirname \"$0\")/../pid\"; exec sleep 60" << true << "";
    // Imitates wine's message for a program it cannot load. The window has to turn it into advice
    // that names the project's setting.
    QTest::newRow("a 32-bit installer")
        << "echo 'wine: could not exec the wine loader: Exec format error'; exit 1" << false
        << "Installer Architecture";
}

void CompileWindowWineTest::TestInstallerRunsInAThrowawayPrefix() {
    QFETCH(QString, then);
    QFETCH(bool, closeWindow);
    QFETCH(QString, status);
    WineStage stage(then.toStdString());
    qputenv("DISPLAY", ":47"); // an interactive installer needs the display
    // On the heap because closing the window deletes it. The other ways out of this test,
    // including the skip, must delete it themselves.
    auto* window = new CompileWindow;
    window->UseWine(stage.Setup());
    if (!stage.Build(*window)) {
        delete window;
        QSKIP("makensis not found");
    }
    QSignalSpy ended(window, &CompileWindow::TestInstallerEnded);
    Button(*window, "TestInstaller")->click();
    QVERIFY(window->IsTestingInstaller());
    // Off while one run is going, so a second click cannot start another one; it is offered again
    // after the end.
    QVERIFY(!Button(*window, "TestInstaller")->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(fs::exists(stage.Record()), kTimeoutMs);

    const auto record = ReadRecord(stage.Record());
    const std::string prefix = record.at("prefix");
    // The copy has to lie in the work folder given by the stage, under the name that the search
    // for leftovers at the end uses.
    QVERIFY2(prefix.rfind(stage.work + "/quarix-tryout-", 0) == 0, prefix.c_str());
    QCOMPARE(record.at("args"), std::string("R:\\Setup.exe"));
    QCOMPARE(record.at("display"), std::string(":47"));
    QVERIFY(!record.contains("z")); // no drive for the Linux file system, the home folder
    QVERIFY(record.contains("documents"));
    // The installer is run from a copy on its own drive R:, and "copied" confirms that the bytes
    // there equal those of the built file.
    QCOMPARE(record.at("installer"), std::string("copied"));

    if (closeWindow) {
        // The process must be seen running first, or its absence after closing would show nothing.
        QTRY_VERIFY_WITH_TIMEOUT(ProcessRuns(stage.Pid()), kTimeoutMs);
        const ProgramCall call = window->TestInstallerCall();
        QCOMPARE(call.program, stage.wine);
        QVERIFY(call.arguments == std::vector<std::string>{"R:\\Setup.exe"});
        QVERIFY((std::find(call.environment.begin(), call.environment.end(),
                           std::pair<std::string, std::string>{"WINEPREFIX", prefix}) !=
                 call.environment.end()));
        QCOMPARE(window->TestInstallerPrefix(), FromBytes(prefix));
        window->close(); // deletes it
        // Checked once, without waiting: the process must have ended by the time close returns,
        // since the removal of its prefix is checked right after.
        QVERIFY(!ProcessRuns(stage.Pid()));
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, kTimeoutMs);
        QVERIFY2(window->StatusText().contains(status), qPrintable(window->StatusText()));
        QVERIFY(Button(*window, "TestInstaller")->isEnabled()); // offered again
        delete window;
    }
    // The prefix is a string of the test's own, so it can be used although the window is gone in
    // both cases.
    QVERIFY(!fs::exists(prefix));
    QVERIFY(!HasEntryStartingWith(stage.work, "quarix-tryout-"));
    // Whatever the installer started in the prefix was ended with it.
    QVERIFY2(ReadBytes(stage.ServerLog()).find(prefix + " -k") != std::string::npos,
             ReadBytes(stage.ServerLog()).c_str());
}

void CompileWindowWineTest::RehearseShowsProgressAndTheReport() {
    // The stand-in installs nothing: the rehearsal finds no Add/Remove entry.
    WineStage stage("exit 0");
    // Can live on the stack here, as this test does not close the window.
    CompileWindow window;
    window.UseWine(stage.Setup());
    if (!stage.Build(window)) {
        QSKIP("makensis not found");
    }
    // Set up before the click, so that an early end is recorded too.
    QSignalSpy finished(&window, &CompileWindow::RehearsalFinished);
    Button(window, "Rehearse")->click();
    QVERIFY(window.IsRehearsing());
    QVERIFY(!Button(window, "Rehearse")->isEnabled());
    QVERIFY(!Button(window, "CancelRehearsal")->isHidden());
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kTimeoutMs);

    const QString output = window.findChild<QPlainTextEdit*>("CompileOutput")->toPlainText();
    QVERIFY2(output.contains("Copying the template Windows prefix..."), qPrintable(output));
    QVERIFY(output.contains("Install Setup.exe..."));
    QVERIFY(window.LastRehearsal().has_value());
    // Completed means that the rehearsal went through to its end, not that the installer is good:
    // it completes here and still reports one fault.
    QCOMPARE(window.LastRehearsal()->end, RehearsalEnd::Completed);
    QVERIFY(window.StatusText().contains("1 fault"));
    RehearsalReportView* view = window.ReportView();
    // The pointer is tested first, so a missing view fails the check instead of being
    // dereferenced.
    QVERIFY(view != nullptr && view->isVisible());
    QCOMPARE(view->Model()->item(0)->text(), QString("Faults (1)"));
    // The heading's count and the entry below it are checked separately; the mark is stored as
    // data under its own role, beside the text shown.
    QCOMPARE(view->Model()->item(0)->child(0)->data(kRehearsalMarkRole).toString(),
             QString("fault"));
    QVERIFY(Button(window, "Rehearse")->isEnabled());
    QVERIFY(Button(window, "CancelRehearsal")->isHidden());
    // The rehearsal's copy must be gone once the end was reported, without waiting for the window
    // to close.
    QVERIFY(!HasEntryStartingWith(stage.work, "quarix-rehearsal-"));
}

void CompileWindowWineTest::ARehearsalEndsWhenCancelledOrClosed_data() {
    QTest::addColumn<bool>("closeWindow");
    QTest::newRow("Cancel") << false;
    QTest::newRow("window closed") << true;
}

void CompileWindowWineTest::ARehearsalEndsWhenCancelledOrClosed() {
    QFETCH(bool, closeWindow);
    // The stand-in hangs in the installer, as a silent installer waiting on a page would.
    WineStage stage(
        "case \"$1\" in R:*) echo $$ > \"$(dirname \"$0\")/../pid\"; exec sleep 60;; esac");
    auto* window = new CompileWindow;
    window->UseWine(stage.Setup());
    if (!stage.Build(*window)) {
        delete window;
        QSKIP("makensis not found");
    }
    QSignalSpy finished(window, &CompileWindow::RehearsalFinished);
    Button(*window, "Rehearse")->click();
    // Makes sure that the rehearsal is stopped inside the installer and not while it is still
    // copying the template.
    QTRY_VERIFY_WITH_TIMEOUT(ProcessRuns(stage.Pid()), kTimeoutMs);
    if (closeWindow) {
        window->close();
    } else {
        Button(*window, "CancelRehearsal")->click();
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kTimeoutMs);
        // A cancelled rehearsal does send RehearsalFinished and leaves a result, but that result
        // says Cancelled and no report view is made from it.
        QCOMPARE(window->LastRehearsal()->end, RehearsalEnd::Cancelled);
        QVERIFY(window->ReportView() == nullptr);
        QVERIFY(window->StatusText().contains("cancelled"));
        QVERIFY(Button(*window, "Rehearse")->isEnabled());
        delete window;
    }
    // Here a short wait is allowed, in contrast to the installer test: either way of stopping may
    // take a moment to end the process.
    QTRY_VERIFY(!ProcessRuns(stage.Pid()));
    QVERIFY(!HasEntryStartingWith(stage.work, "quarix-rehearsal-"));
}

QTEST_MAIN(CompileWindowWineTest)
#include "CompileWindowWinePosixTest.moc"
