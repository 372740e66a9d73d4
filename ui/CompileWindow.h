#pragma once

// The compile window: where there is no NSIS front end of its own (everywhere but
// Windows), Quarix runs `makensis` itself and shows how the compile goes.
//
// For the main window:
//   CompileWindow* StartNsisCompiler(const CompileRequest& request, QWidget* parent);
// starts the compiler on the script and returns at once. The project check's problems
// are listed above the output; with an error among them nothing is compiled. Where NSIS
// has its own compile window (NsisCompileWindowIsUsed: on Windows) it starts
// nsisDir\makensisw.exe with the path as its one argument (no shell), and opens a window
// only to list problems, or to run the build itself when makensisw cannot be started;
// elsewhere it opens a CompileWindow (owned by `parent`, deleted when closed) that runs
// the build pipeline (script/BuildPipeline.h). It returns the window it opened, if any.
// Closing the window, or destroying `parent`, ends a compile that is still running, with
// everything it started, and removes what it wrote of the installer.
//
// After a successful build, where wine is present, the window offers the installer:
// "Test installer" runs it for the user to walk through, in a throwaway copy of the
// cached template prefix (never the user's own wine prefix, whose Documents and Desktop
// are the home folder's), whose processes are ended and which is removed when the
// installer ends or the window closes; "Rehearse" runs the default rehearsal on a worker
// thread, shows its progress lines with a Cancel, and opens the report.

#include "model/FileEntry.h"
#include "platform/WineRunner.h"
#include "rehearsal/RehearsalReport.h"
#include "script/BuildPipeline.h"
#include "ui/Launcher.h"

#include <QDialog>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QStringDecoder>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSplitter;
class QThread;

namespace quarix {

class InstallerTryout;
class ProblemList;
class RehearsalReportView;

// The wine that tests and rehearses installers, and where its prefixes live.
struct WineSetup {
    std::string wine;        // empty: none here
    std::string cacheFolder; // of the booted template; empty: the user's cache folder
    std::string workFolder;  // where throwaway prefixes go; empty: the temporary folder
};

class CompileWindow : public QDialog {
    Q_OBJECT

public:
    explicit CompileWindow(QWidget* parent = nullptr);
    ~CompileWindow() override;

    // Opens a window that compiles the script; returns at once.
    static CompileWindow* Start(const QString& nsisDir, const QString& scriptPath, QWidget* parent);
    // The same with the project check's problems listed first; with an error among them
    // the window says so and compiles nothing.
    static CompileWindow* Start(const CompileRequest& request, QWidget* parent);
    // Opens a window that lists the project check's problems; with an error among them
    // it says that nothing is compiled. Compiling is left to the caller.
    static CompileWindow* OpenWithProblems(const CompileRequest& request, QWidget* parent);

    // Lists the problems above the output (hidden while there are none).
    void ShowProblems(const std::vector<Problem>& problems);
    // Says that the script is not compiled because the listed problems hold errors.
    void RefuseToCompile(const QString& scriptPath, const std::vector<Problem>& problems);

    // Runs the build pipeline: nsisDir/makensis with scriptPath as its one argument, the
    // installer it names checked at the end (and signed, with a signer); returns at once.
    void Compile(const QString& nsisDir, const QString& scriptPath,
                 std::shared_ptr<const CodeSigner> signer = {});

    bool IsRunning() const;
    // The script of the last compile, absolute; empty before the first.
    QString ScriptPath() const { return scriptPath_; }
    // The line under the output: how the compile went.
    QString StatusText() const;
    // Everything the output pane shows.
    QString OutputText() const;
    // The installer makensis wrote; empty unless the last compile succeeded (makensis
    // exited 0 and wrote the Windows program it names).
    QString InstallerPath() const { return installerPath_; }
    // What "Test installer" started and still runs: wine in the throwaway prefix, with
    // the installer; an empty program when none runs.
    ProgramCall TestInstallerCall() const;
    // The throwaway prefix of that run; empty when none is there.
    QString TestInstallerPrefix() const;
    bool IsTestingInstaller() const;

    // The wine the window uses; by default the one on PATH, the user's cache folder and
    // the temporary folder.
    void UseWine(const WineSetup& setup);
    // The project's rows that the installer was built from (see CompileRequest).
    void SetProjectFiles(FileEntries files) { files_ = std::move(files); }

    bool IsRehearsing() const { return rehearsal_ != nullptr; }
    // The report of the last rehearsal, once one has ended.
    const std::optional<RehearsalReport>& LastRehearsal() const { return lastRehearsal_; }
    // Its window, while open.
    RehearsalReportView* ReportView() const;

signals:
    // Emitted once per compile when it has ended, succeeded or not (also when
    // makensis could not be started).
    void CompileFinished(bool succeeded);
    // The user clicked a problem, or makensis's error line, that has a row.
    void PlaceChosen(const ProblemPlace& place);
    // A test run of the installer has ended and its throwaway prefix is gone.
    void TestInstallerEnded();
    // A rehearsal has ended, with a report or cancelled.
    void RehearsalFinished();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void AppendOutput();
    void ProcessFinished(int exitCode, QProcess::ExitStatus exitStatus);
    void ProcessFailedToStart();
    void Finish(const ProcessOutcome& end);
    void ListErrorLine(std::optional<size_t> lineNumber);
    void FitProblemsPane();
    void EndWith(bool succeeded, const QString& status);
    void StopCompiler();
    void TestInstaller();
    void TryoutPrepared();
    void TryoutEnded();
    void StopTryout();
    void Rehearse();
    void CancelRehearsal();
    void RehearsalEnded();
    void StopRehearsal();
    void AppendLine(const QString& line);
    void UpdateInstallerButtons();
    void OpenFolder();

    QSplitter* split_ = nullptr;
    ProblemList* problems_ = nullptr;
    QPlainTextEdit* output_ = nullptr;
    QProgressBar* busy_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* testInstaller_ = nullptr;
    QPushButton* rehearse_ = nullptr;
    QPushButton* cancelRehearsal_ = nullptr;
    QPushButton* openFolder_ = nullptr;
    QPushButton* close_ = nullptr;

    QProcess* process_ = nullptr;
    QStringDecoder outputDecoder_{QStringDecoder::System};
    QStringDecoder errorDecoder_{QStringDecoder::System};
    std::optional<BuildPipeline> build_;       // while a compile runs
    std::shared_ptr<const CodeSigner> signer_; // the signer of that compile, if any
    QString scriptPath_;
    QString installerPath_;
    bool succeeded_ = false;
    WineSetup wine_;
    FileEntries files_;

    // A test run of the installer: the prefix is made on a thread of its own, then the
    // installer runs in it.
    struct TryoutState;
    std::shared_ptr<TryoutState> tryoutState_;
    QThread* tryoutThread_ = nullptr;
    std::unique_ptr<InstallerTryout> tryout_;
    QProcess* tryoutProcess_ = nullptr;
    QByteArray tryoutOutput_;

    // A rehearsal running on a thread of its own.
    struct RehearsalState;
    std::shared_ptr<RehearsalState> rehearsalState_;
    QThread* rehearsal_ = nullptr;
    std::optional<RehearsalReport> lastRehearsal_;
    QPointer<RehearsalReportView> reportView_;
};

// Starts the NSIS compiler on a written script; see the top of this file.
CompileWindow* StartNsisCompiler(const CompileRequest& request, QWidget* parent);

} // namespace quarix
