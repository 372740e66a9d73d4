#include "ui/CompileWindow.h"

#include "model/ScriptLines.h"
#include "platform/CompileFrontEnd.h"
#include "platform/PlatformError.h"
#include "rehearsal/InstallerTryout.h"
#include "rehearsal/ProjectFiles.h"
#include "rehearsal/Rehearsal.h"
#include "rehearsal/WineStartFailure.h"
#include "script/MakensisOutput.h"
#include "ui/BackgroundWork.h"
#include "ui/LocalText.h"
#include "ui/OutputPane.h"
#include "ui/ProblemList.h"
#include "ui/ProblemListModel.h"
#include "ui/RehearsalReportModel.h"
#include "ui/RehearsalReportView.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#include <utility>

#ifndef Q_OS_WIN
#include <csignal>
#include <unistd.h>
#endif

namespace quarix {

namespace {

QStringList ListFromLocalBytes(const std::vector<std::string>& texts) {
    QStringList list;
    for (const std::string& text : texts) {
        list << FromLocalBytes(text);
    }
    return list;
}

// Puts what `process` starts in a process group of its own, so that ending the group
// ends whatever it started in turn.
void InOwnProcessGroup([[maybe_unused]] QProcess& process) {
#ifndef Q_OS_WIN
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
#endif
}

// Starts `call` in a process group of its own, so that ending it ends what it started.
void StartCall(QProcess& process, const ProgramCall& call, const QString& folder) {
    process.setProgram(FromLocalBytes(call.program));
    process.setArguments(ListFromLocalBytes(call.arguments));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : call.environment) {
        environment.insert(FromLocalBytes(name), FromLocalBytes(value));
    }
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    InOwnProcessGroup(process);
    process.start();
}

// Ends a process started by StartCall and everything in its group.
void EndProcessGroup(QProcess& process) {
    if (process.state() == QProcess::NotRunning) {
        return;
    }
#ifdef Q_OS_WIN
    process.kill();
#else
    const auto group = static_cast<pid_t>(process.processId());
    ::kill(-group, SIGTERM);
    process.terminate(); // in case it has not reached its own group yet
    if (!process.waitForFinished(2000)) {
        ::kill(-group, SIGKILL);
        process.kill();
    }
#endif
    process.waitForFinished(2000);
}

// Lets a finished or stopping worker thread end and deletes it; hands back the state it
// shared, now the window's alone, so that what it made can still be taken from it.
template <typename State>
std::shared_ptr<State> EndWorker(QThread*& thread, std::shared_ptr<State>& state) {
    thread->wait();
    delete thread;
    thread = nullptr;
    return std::exchange(state, nullptr);
}

QString WineMissingText() {
    return QStringLiteral("Windows installers run here through wine, and wine was not found on "
                          "PATH. Install the package \"wine\" (on Debian: sudo apt install wine "
                          "wine64) to test and rehearse installers.");
}

} // namespace

// What the thread making a test run's prefix shares with the window.
struct CompileWindow::TryoutState {
    TryoutOptions options;
    std::unique_ptr<InstallerTryout> made; // set by the thread before it ends
};

// What a rehearsal's thread shares with the window.
struct CompileWindow::RehearsalState {
    RehearsalOptions options;
    std::atomic<bool> cancel{false};
    RehearsalReport report; // set by the thread before it ends
};

CompileWindow::CompileWindow(QWidget* parent) : QDialog(parent), wine_{FindWineOnPath(), {}, {}} {
    setObjectName(QStringLiteral("CompileWindow"));
    setWindowTitle(QStringLiteral("Compile"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(720, 480);

    problems_ = new ProblemList(this);
    problems_->ChooseOnClick(true);
    problems_->hide();
    connect(problems_, &ProblemList::PlaceChosen, this, &CompileWindow::PlaceChosen);

    output_ =
        MakeOutputPane(QStringLiteral("CompileOutput"), QStringLiteral("Compiler output"), this);

    busy_ = new QProgressBar(this);
    busy_->setObjectName(QStringLiteral("CompileBusy"));
    busy_->setRange(0, 0); // moves without a known end
    busy_->setTextVisible(false);
    busy_->setMaximumHeight(12);
    busy_->hide();

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("CompileStatus"));
    status_->setWordWrap(true);
    QFont statusFont = status_->font();
    statusFont.setBold(true);
    status_->setFont(statusFont);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    testInstaller_ = new QPushButton(QStringLiteral("Test installer"), this);
    testInstaller_->setObjectName(QStringLiteral("TestInstaller"));
    openFolder_ = new QPushButton(QStringLiteral("Open folder"), this);
    openFolder_->setObjectName(QStringLiteral("OpenFolder"));
    close_ = new QPushButton(QStringLiteral("Close"), this);
    close_->setObjectName(QStringLiteral("Close"));
    testInstaller_->setToolTip(
        QStringLiteral("Runs the installer for you to walk through, in a throwaway Windows "
                       "prefix that is removed when the installer ends"));
    rehearse_ = new QPushButton(QStringLiteral("Rehearse"), this);
    rehearse_->setObjectName(QStringLiteral("Rehearse"));
    rehearse_->setToolTip(QStringLiteral(
        "Installs the installer silently in a throwaway Windows prefix, plants the user's "
        "own files, uninstalls it, and reports what each step changed and what remains"));
    cancelRehearsal_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancelRehearsal_->setObjectName(QStringLiteral("CancelRehearsal"));
    cancelRehearsal_->setAccessibleName(QStringLiteral("Cancel the rehearsal"));
    cancelRehearsal_->hide();
    testInstaller_->setEnabled(false);
    rehearse_->setEnabled(false);
    openFolder_->setEnabled(false);
    connect(testInstaller_, &QPushButton::clicked, this, &CompileWindow::TestInstaller);
    connect(rehearse_, &QPushButton::clicked, this, &CompileWindow::Rehearse);
    connect(cancelRehearsal_, &QPushButton::clicked, this, &CompileWindow::CancelRehearsal);
    connect(openFolder_, &QPushButton::clicked, this, &CompileWindow::OpenFolder);
    close_->setDefault(true);
    connect(close_, &QPushButton::clicked, this, &QDialog::close);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(testInstaller_);
    buttons->addWidget(rehearse_);
    buttons->addWidget(cancelRehearsal_);
    buttons->addWidget(openFolder_);
    buttons->addStretch();
    buttons->addWidget(close_);
    // The problems above the compiler's output; the user may give either more room.
    split_ = new QSplitter(Qt::Vertical, this);
    split_->setChildrenCollapsible(false);
    split_->addWidget(problems_);
    split_->addWidget(output_);
    split_->setStretchFactor(0, 1);
    split_->setStretchFactor(1, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(split_, 1);
    layout->addWidget(busy_);
    layout->addWidget(status_);
    layout->addLayout(buttons);
    UpdateInstallerButtons();
}

CompileWindow::~CompileWindow() {
    StopCompiler();
    StopRehearsal();
    StopTryout();
}

CompileWindow* CompileWindow::Start(const QString& nsisDir, const QString& scriptPath,
                                    QWidget* parent) {
    return Start(CompileRequest{nsisDir, scriptPath, {}, {}, {}, {}, {}}, parent);
}

CompileWindow* CompileWindow::OpenWithProblems(const CompileRequest& request, QWidget* parent) {
    // Not modal: the main window stays usable while the compile runs. Owned by the main
    // window, so it goes, and ends the compile, when the main window does.
    auto* window = new CompileWindow(parent);
    window->SetProjectFiles(request.files);
    if (request.selectPlace) {
        connect(window, &CompileWindow::PlaceChosen, window, request.selectPlace);
    }
    if (request.ended) {
        connect(window, &CompileWindow::CompileFinished, window,
                [window, ended = request.ended](bool succeeded) {
                    ended(BuildRecord{succeeded, window->ScriptPath(), window->InstallerPath(),
                                      window->StatusText(), window->OutputText(),
                                      QDateTime::currentDateTime()});
                });
    }
    window->show();
    window->ShowProblems(request.problems);
    if (HasErrors(request.problems)) {
        window->RefuseToCompile(request.scriptPath, request.problems);
    }
    return window;
}

CompileWindow* CompileWindow::Start(const CompileRequest& request, QWidget* parent) {
    CompileWindow* window = OpenWithProblems(request, parent);
    if (!HasErrors(request.problems)) {
        window->Compile(request.nsisDir, request.scriptPath, request.signer);
    }
    return window;
}

void CompileWindow::ShowProblems(const std::vector<Problem>& problems) {
    problems_->ShowProblems(problems);
    problems_->setVisible(!problems.empty());
    // Once the window has its size and the messages are wrapped to it.
    QTimer::singleShot(0, this, &CompileWindow::FitProblemsPane);
}

void CompileWindow::FitProblemsPane() {
    // As tall as its rows need, up to half the room; the output takes the rest.
    int wanted = problems_->horizontalHeader()->sizeHint().height() + 2 * problems_->frameWidth();
    const int room = split_->height() - split_->handleWidth();
    for (int row = 0; row < problems_->RowCount() && wanted < room / 2; ++row) {
        wanted += problems_->rowHeight(row);
    }
    const int shown = std::min(wanted, room / 2);
    split_->setSizes({shown, room - shown});
}

void CompileWindow::RefuseToCompile(const QString& scriptPath,
                                    const std::vector<Problem>& problems) {
    StopCompiler();
    scriptPath_ = QFileInfo(scriptPath).absoluteFilePath();
    setWindowTitle(QStringLiteral("Compile %1").arg(QFileInfo(scriptPath).fileName()));
    output_->clear();
    EndWith(false, QStringLiteral("Not compiled: the project check found %1. Fix the errors "
                                  "above and press F9 again.")
                       .arg(QString::fromStdString(ProblemCountText(problems))));
}

void CompileWindow::Compile(const QString& nsisDir, const QString& scriptPath,
                            std::shared_ptr<const CodeSigner> signer) {
    StopCompiler();
    // The installer is about to be written again: a rehearsal of the old one is moot.
    CancelRehearsal();
    signer_ = std::move(signer);
    installerPath_.clear();
    succeeded_ = false;
    scriptPath_ = QFileInfo(scriptPath).absoluteFilePath();
    output_->clear();
    UpdateInstallerButtons();
    openFolder_->setEnabled(false);
    setWindowTitle(QStringLiteral("Compile %1").arg(QFileInfo(scriptPath).fileName()));

    build_.emplace(ToLocalBytes(nsisDir), ToLocalBytes(scriptPath_), signer_.get());
    if (!build_->HasCompiler()) {
        Finish({});
        return;
    }
    const ProgramCall& call = build_->Call();
    const QString program = FromLocalBytes(call.program);
    output_->appendPlainText(QStringLiteral("Running %1 on %2\n").arg(program, scriptPath));
    status_->setText(QStringLiteral("Compiling..."));
    busy_->show();

    process_ = new QProcess(this);
    process_->setProgram(program);
    process_->setWorkingDirectory(FromLocalBytes(build_->WorkingFolder()));
    process_->setArguments(ListFromLocalBytes(call.arguments));
    // Stopping the compile ends whatever it started.
    InOwnProcessGroup(*process_);
    connect(process_, &QProcess::readyReadStandardOutput, this, &CompileWindow::AppendOutput);
    connect(process_, &QProcess::readyReadStandardError, this, &CompileWindow::AppendOutput);
    connect(process_, &QProcess::finished, this, &CompileWindow::ProcessFinished);
    connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            ProcessFailedToStart();
        }
    });
    build_->Started();
    process_->start();
}

bool CompileWindow::IsRunning() const {
    return process_ != nullptr && process_->state() != QProcess::NotRunning;
}

QString CompileWindow::StatusText() const {
    return status_->text();
}

QString CompileWindow::OutputText() const {
    return output_->toPlainText();
}

ProgramCall CompileWindow::TestInstallerCall() const {
    if (tryout_ == nullptr || tryoutProcess_ == nullptr) {
        return {};
    }
    return tryout_->Call();
}

QString CompileWindow::TestInstallerPrefix() const {
    return tryout_ != nullptr ? FromLocalBytes(tryout_->PrefixPath()) : QString();
}

bool CompileWindow::IsTestingInstaller() const {
    return tryoutThread_ != nullptr || tryoutProcess_ != nullptr;
}

void CompileWindow::UseWine(const WineSetup& setup) {
    wine_ = setup;
    UpdateInstallerButtons();
}

RehearsalReportView* CompileWindow::ReportView() const {
    return reportView_.data();
}

void CompileWindow::closeEvent(QCloseEvent* event) {
    StopCompiler();
    StopRehearsal();
    StopTryout();
    QDialog::closeEvent(event);
}

void CompileWindow::AppendOutput() {
    const QByteArray out = process_->readAllStandardOutput();
    const QByteArray errors = process_->readAllStandardError();
    if (build_) {
        build_->Output(OutputChannel::Standard, std::string_view(out.constData(), out.size()));
        build_->Output(OutputChannel::Error, std::string_view(errors.constData(), errors.size()));
    }
    const QString text = outputDecoder_.decode(out) + errorDecoder_.decode(errors);
    QScrollBar* bar = output_->verticalScrollBar();
    const bool atEnd = bar->value() == bar->maximum();
    output_->moveCursor(QTextCursor::End);
    output_->insertPlainText(text);
    if (atEnd) {
        bar->setValue(bar->maximum());
    }
}

void CompileWindow::ProcessFinished(int exitCode, QProcess::ExitStatus exitStatus) {
    AppendOutput();
    process_->deleteLater();
    process_ = nullptr;
    ProcessOutcome end;
    end.end = exitStatus == QProcess::NormalExit ? ProcessOutcome::End::Exited
                                                 : ProcessOutcome::End::Signalled;
    end.exitCode = exitCode;
    Finish(end);
}

void CompileWindow::ProcessFailedToStart() {
    ProcessOutcome end;
    end.end = ProcessOutcome::End::NotStarted;
    end.startError =
        ToLocalBytes(process_->program() + QStringLiteral(": ") + process_->errorString());
    process_->deleteLater();
    process_ = nullptr;
    Finish(end);
}

void CompileWindow::Finish(const ProcessOutcome& end) {
    // The signing tool's word comes after makensis's, as the signing does. Signing (with
    // a time-stamp server, a round trip over the network) runs beside the event loop, so
    // the window keeps answering; its output is shown when it is done.
    BuildOutcome outcome;
    std::string signingOutput;
    const auto finish = [&](WorkControl&) {
        outcome = build_->Finish(end, [&signingOutput](OutputChannel, std::string_view text) {
            signingOutput += text;
            signingOutput += '\n';
        });
    };
    if (signer_ != nullptr && end.end == ProcessOutcome::End::Exited && end.exitCode == 0) {
        status_->setText(QStringLiteral("Signing..."));
        // The signing cannot be broken off half way: a Cancel waits for it, and the
        // outcome stands.
        RunInBackground(this, {QStringLiteral("Signing the installer"), QString(), 0}, finish);
    } else {
        WorkControl unused;
        finish(unused);
    }
    if (!signingOutput.empty()) {
        output_->appendPlainText(FromLocalBytes(signingOutput).trimmed());
    }
    build_.reset();
    signer_.reset(); // its private folder goes now, not with the next compile
    using Result = BuildOutcome::Result;
    if (outcome.result == Result::Failed || outcome.result == Result::Stopped) {
        ListErrorLine(outcome.errorLine);
    }
    if (outcome.Succeeded()) {
        installerPath_ = FromLocalBytes(outcome.installer);
    }
    EndWith(outcome.Succeeded(), FromLocalBytes(BuildStatusText(outcome)));
}

void CompileWindow::ListErrorLine(std::optional<size_t> lineNumber) {
    if (!lineNumber) {
        return;
    }
    // The script as makensis read it, to show the line and find the row it comes from.
    ScriptLines script;
    try {
        script.ReadFromFile(ToLocalBytes(scriptPath_));
    } catch (const PlatformError&) {
        return;
    }
    const std::vector<std::string>& lines = script.Elements();
    const std::optional<ProblemPlace> place = PlaceOfScriptLine(lines, *lineNumber);
    const QString text =
        *lineNumber <= lines.size() ? FromLocalBytes(lines[*lineNumber - 1]).trimmed() : QString();
    problems_->AddFirst(
        Severity::Error, place,
        place ? ProblemListModel::PlaceText(*place) : QStringLiteral("Line %1").arg(*lineNumber),
        QStringLiteral("makensis stopped at line %1: %2").arg(*lineNumber).arg(text));
    problems_->show();
    QTimer::singleShot(0, this, &CompileWindow::FitProblemsPane);
}

void CompileWindow::EndWith(bool succeeded, const QString& status) {
    busy_->hide();
    status_->setText(status);
    output_->appendPlainText(QStringLiteral("\n") + status);
    succeeded_ = succeeded && !installerPath_.isEmpty();
    if (succeeded_ && wine_.wine.empty()) {
        // Say why the installer cannot be tried here, and what would change that.
        status_->setText(status + QStringLiteral("\n") + WineMissingText());
        output_->appendPlainText(WineMissingText());
    }
    UpdateInstallerButtons();
    openFolder_->setEnabled(succeeded);
    emit CompileFinished(succeeded);
}

void CompileWindow::StopCompiler() {
    if (process_ == nullptr) {
        return;
    }
    // Nothing may report on a window that is going away.
    process_->disconnect(this);
    // A compile that ended on its own just now is judged as it ended; one stopped half
    // way is a failed build, and what it wrote of the installer goes.
    ProcessOutcome end;
    end.end = process_->exitStatus() == QProcess::NormalExit ? ProcessOutcome::End::Exited
                                                             : ProcessOutcome::End::Signalled;
    end.exitCode = process_->exitCode();
    if (process_->state() != QProcess::NotRunning) {
        end.end = ProcessOutcome::End::Signalled;
        EndProcessGroup(*process_);
    }
    if (build_) {
        AppendOutput();
        build_->Finish(end);
        build_.reset();
    }
    signer_.reset();
    delete process_;
    process_ = nullptr;
    busy_->hide();
}

void CompileWindow::UpdateInstallerButtons() {
    const bool offered = succeeded_ && !wine_.wine.empty();
    testInstaller_->setEnabled(offered && !IsTestingInstaller());
    rehearse_->setEnabled(offered && !IsRehearsing());
    cancelRehearsal_->setVisible(IsRehearsing());
    if (wine_.wine.empty()) {
        testInstaller_->setToolTip(WineMissingText());
        rehearse_->setToolTip(WineMissingText());
    }
}

void CompileWindow::AppendLine(const QString& line) {
    output_->appendPlainText(line);
    output_->verticalScrollBar()->setValue(output_->verticalScrollBar()->maximum());
}

void CompileWindow::TestInstaller() {
    if (!succeeded_ || wine_.wine.empty() || IsTestingInstaller()) {
        return;
    }
    tryoutState_ = std::make_shared<TryoutState>();
    tryoutState_->options = {ToLocalBytes(installerPath_), wine_.wine, wine_.cacheFolder,
                             wine_.workFolder};
    status_->setText(QStringLiteral("Making a throwaway Windows prefix for the installer..."));
    AppendLine(status_->text());
    busy_->show();
    // Copying the template (booting it, the first time) takes a while: off this thread.
    // The thread only posts to this window, which waits for it before it goes.
    tryoutThread_ = QThread::create([this, state = tryoutState_] {
        state->made =
            std::make_unique<InstallerTryout>(state->options, [this](std::string_view line) {
                const QString text = FromLocalBytes(line);
                QMetaObject::invokeMethod(
                    this, [this, text] { AppendLine(text); }, Qt::QueuedConnection);
            });
    });
    connect(tryoutThread_, &QThread::finished, this, &CompileWindow::TryoutPrepared);
    UpdateInstallerButtons();
    tryoutThread_->start();
}

void CompileWindow::TryoutPrepared() {
    tryout_ = std::move(EndWorker(tryoutThread_, tryoutState_)->made);
    busy_->hide();
    if (!tryout_->Error().empty()) {
        QString text = FromLocalBytes(tryout_->Error());
        text[0] = text[0].toUpper();
        status_->setText(QStringLiteral("The installer cannot be tested: %1.").arg(text));
        AppendLine(status_->text());
        tryout_.reset();
        UpdateInstallerButtons();
        emit TestInstallerEnded();
        return;
    }
    tryoutOutput_.clear();
    tryoutProcess_ = new QProcess(this);
    connect(tryoutProcess_, &QProcess::readyReadStandardOutput, this,
            [this] { tryoutOutput_ += tryoutProcess_->readAllStandardOutput(); });
    connect(tryoutProcess_, &QProcess::finished, this, &CompileWindow::TryoutEnded);
    connect(tryoutProcess_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            tryoutOutput_ = tryoutProcess_->errorString().toLocal8Bit();
            TryoutEnded();
        }
    });
    const QString prefix = FromLocalBytes(tryout_->PrefixPath());
    status_->setText(
        QStringLiteral("The installer runs in a throwaway Windows prefix (%1); your own wine "
                       "prefix and home folder are not touched. The prefix goes when the "
                       "installer ends or this window closes.")
            .arg(prefix));
    AppendLine(status_->text());
    StartCall(*tryoutProcess_, tryout_->Call(), prefix);
    UpdateInstallerButtons();
}

void CompileWindow::TryoutEnded() {
    if (tryoutProcess_ == nullptr) {
        return;
    }
    tryoutProcess_->disconnect(this);
    tryoutOutput_ += tryoutProcess_->readAllStandardOutput();
    const bool failedToStart = tryoutProcess_->error() == QProcess::FailedToStart;
    tryoutProcess_->deleteLater();
    tryoutProcess_ = nullptr;
    const std::string output = tryoutOutput_.toStdString();
    if (SaysCannotStart32Bit(output)) {
        status_->setText(
            FromLocalBytes(Cannot32BitText(ToLocalBytes(QFileInfo(installerPath_).fileName()))) +
            QStringLiteral(", then test it again."));
    } else if (failedToStart) {
        status_->setText(QStringLiteral("wine could not be started: %1")
                             .arg(QString::fromLocal8Bit(tryoutOutput_)));
    } else {
        status_->setText(QStringLiteral(
            "The test run of the installer has ended; removing its throwaway prefix..."));
    }
    AppendLine(status_->text());
    const QString removing = status_->text();
    // What the installer left running goes, and the copy with it, off this thread.
    tryoutState_ = std::make_shared<TryoutState>();
    tryoutState_->made = std::move(tryout_);
    tryoutThread_ = QThread::create([state = tryoutState_] { state->made.reset(); });
    connect(tryoutThread_, &QThread::finished, this, [this, removing] {
        EndWorker(tryoutThread_, tryoutState_);
        if (status_->text() == removing && removing.endsWith(QStringLiteral("..."))) {
            status_->setText(QStringLiteral(
                "The test run of the installer has ended; its throwaway prefix is removed."));
            AppendLine(status_->text());
        }
        UpdateInstallerButtons();
        emit TestInstallerEnded();
    });
    tryoutThread_->start();
}

void CompileWindow::StopTryout() {
    if (tryoutThread_ != nullptr) {
        // Making the prefix, or removing it: let it end, then remove what it made.
        tryoutThread_->disconnect(this);
        EndWorker(tryoutThread_, tryoutState_);
    }
    if (tryoutProcess_ != nullptr) {
        tryoutProcess_->disconnect(this);
        EndProcessGroup(*tryoutProcess_);
        delete tryoutProcess_;
        tryoutProcess_ = nullptr;
    }
    tryout_.reset(); // ends every process of the prefix and removes it
}

void CompileWindow::Rehearse() {
    if (!succeeded_ || wine_.wine.empty() || IsRehearsing()) {
        return;
    }
    rehearsalState_ = std::make_shared<RehearsalState>();
    RehearsalOptions& options = rehearsalState_->options;
    options.installer = ToLocalBytes(installerPath_);
    options.wine = wine_.wine;
    options.cacheFolder = wine_.cacheFolder;
    options.workFolder = wine_.workFolder;
    AddProjectFiles(files_, options);
    if (reportView_) {
        reportView_->close();
    }
    status_->setText(QStringLiteral("Rehearsing %1...").arg(QFileInfo(installerPath_).fileName()));
    AppendLine(QStringLiteral("\n") + status_->text());
    busy_->show();
    rehearsal_ = QThread::create([this, state = rehearsalState_] {
        RehearsalCallbacks callbacks;
        callbacks.progress = [this, state](std::string_view line) {
            if (state->cancel) {
                return; // a new compile may have the output already
            }
            const QString text = FromLocalBytes(line);
            QMetaObject::invokeMethod(
                this,
                [this, text] {
                    AppendLine(text);
                    status_->setText(text);
                },
                Qt::QueuedConnection);
        };
        callbacks.cancelled = [state] { return state->cancel.load(); };
        state->report = quarix::Rehearse(state->options, callbacks);
    });
    connect(rehearsal_, &QThread::finished, this, &CompileWindow::RehearsalEnded);
    UpdateInstallerButtons();
    rehearsal_->start();
}

void CompileWindow::CancelRehearsal() {
    if (rehearsalState_) {
        rehearsalState_->cancel = true;
        status_->setText(QStringLiteral("Cancelling the rehearsal..."));
        cancelRehearsal_->setEnabled(false);
    }
}

void CompileWindow::RehearsalEnded() {
    lastRehearsal_ = std::move(EndWorker(rehearsal_, rehearsalState_)->report);
    busy_->hide();
    cancelRehearsal_->setEnabled(true);
    const RehearsalReport& report = *lastRehearsal_;
    // A compile started since cancelled it: the output and status line are the compile's.
    if (!IsRunning()) {
        status_->setText(RehearsalSummary(report));
        AppendLine(status_->text());
    }
    if (report.end == RehearsalEnd::Completed) {
        auto* view = new RehearsalReportView(report, this);
        view->setAttribute(Qt::WA_DeleteOnClose);
        reportView_ = view;
        view->show();
    }
    UpdateInstallerButtons();
    emit RehearsalFinished();
}

void CompileWindow::StopRehearsal() {
    if (rehearsal_ == nullptr) {
        return;
    }
    // The rehearsal ends its programs and removes its prefix when it sees the cancel.
    rehearsalState_->cancel = true;
    rehearsal_->disconnect(this);
    EndWorker(rehearsal_, rehearsalState_);
}

void CompileWindow::OpenFolder() {
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(installerPath_).absolutePath()))) {
        status_->setText(QStringLiteral("No program could open the folder %1.")
                             .arg(QFileInfo(installerPath_).absolutePath()));
    }
}

CompileWindow* StartNsisCompiler(const CompileRequest& request, QWidget* parent) {
    // Signing happens in Quarix's build pipeline, which NSIS's front end does not run.
    if (!NsisCompileWindowIsUsed() || request.signer) {
        return CompileWindow::Start(request, parent);
    }
    // NSIS's own front end compiles and shows the result; a window of ours only lists
    // what the project check found.
    CompileWindow* window = nullptr;
    if (!request.problems.empty()) {
        window = CompileWindow::OpenWithProblems(request, parent);
        if (HasErrors(request.problems)) {
            return window;
        }
    }
    // Paths cross into the core as ANSI text, as everywhere on Windows.
    if (StartNsisCompileWindow(ToLocalBytes(request.nsisDir), ToLocalBytes(request.scriptPath))) {
        return window;
    }
    // Without its window, the build runs in ours, which says why if it cannot run either.
    if (window == nullptr) {
        window = CompileWindow::OpenWithProblems(request, parent);
    }
    window->Compile(request.nsisDir, request.scriptPath, request.signer);
    return window;
}

} // namespace quarix
