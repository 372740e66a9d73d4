#include "ui/CompileWindow.h"

#include "model/ScriptLines.h"
#include "platform/CompileFrontEnd.h"
#include "platform/PlatformError.h"
#include "script/MakensisOutput.h"
#include "ui/BackgroundWork.h"
#include "ui/LocalText.h"
#include "ui/ProblemList.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>

#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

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

} // namespace

CompileWindow::CompileWindow(QWidget* parent) : QDialog(parent), wine_(FindWineOnPath()) {
    setObjectName(QStringLiteral("CompileWindow"));
    setWindowTitle(QStringLiteral("Compile"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(720, 480);

    problems_ = new ProblemList(this);
    problems_->ChooseOnClick(true);
    problems_->hide();
    connect(problems_, &ProblemList::PlaceChosen, this, &CompileWindow::PlaceChosen);

    output_ = new QPlainTextEdit(this);
    output_->setObjectName(QStringLiteral("CompileOutput"));
    output_->setAccessibleName(QStringLiteral("Compiler output"));
    output_->setReadOnly(true);
    output_->setLineWrapMode(QPlainTextEdit::NoWrap);
    output_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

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
    testInstaller_->setEnabled(false);
    openFolder_->setEnabled(false);
    if (wine_.empty()) {
        testInstaller_->setToolTip(QStringLiteral(
            "Windows installers run here through wine, and wine was not found on PATH. "
            "Install the package \"wine\" to test installers."));
    }
    connect(testInstaller_, &QPushButton::clicked, this, &CompileWindow::TestInstaller);
    connect(openFolder_, &QPushButton::clicked, this, &CompileWindow::OpenFolder);
    close_->setDefault(true);
    connect(close_, &QPushButton::clicked, this, &QDialog::close);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(testInstaller_);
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
}

CompileWindow::~CompileWindow() {
    StopCompiler();
}

CompileWindow* CompileWindow::Start(const QString& nsisDir, const QString& scriptPath,
                                    QWidget* parent) {
    return Start(CompileRequest{nsisDir, scriptPath, {}, {}, {}, {}}, parent);
}

CompileWindow* CompileWindow::OpenWithProblems(const CompileRequest& request, QWidget* parent) {
    // Not modal: the main window stays usable while the compile runs. Owned by the main
    // window, so it goes, and ends the compile, when the main window does.
    auto* window = new CompileWindow(parent);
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
    signer_ = std::move(signer);
    installerPath_.clear();
    scriptPath_ = QFileInfo(scriptPath).absoluteFilePath();
    output_->clear();
    testInstaller_->setEnabled(false);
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
#ifndef Q_OS_WIN
    // A process group of its own, so that stopping the compile ends whatever it started.
    process_->setChildProcessModifier([] { ::setpgid(0, 0); });
#endif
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
    if (wine_.empty() || installerPath_.isEmpty()) {
        return {};
    }
    return InstallerCall(wine_, ToLocalBytes(installerPath_), InstallerMode::Interactive);
}

void CompileWindow::closeEvent(QCloseEvent* event) {
    StopCompiler();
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
        place ? ProblemList::PlaceText(*place) : QStringLiteral("Line %1").arg(*lineNumber),
        QStringLiteral("makensis stopped at line %1: %2").arg(*lineNumber).arg(text));
    problems_->show();
    QTimer::singleShot(0, this, &CompileWindow::FitProblemsPane);
}

void CompileWindow::EndWith(bool succeeded, const QString& status) {
    busy_->hide();
    status_->setText(status);
    output_->appendPlainText(QStringLiteral("\n") + status);
    testInstaller_->setEnabled(succeeded && !wine_.empty());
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
#ifdef Q_OS_WIN
        process_->kill();
#else
        const auto group = static_cast<pid_t>(process_->processId());
        ::kill(-group, SIGTERM);
        process_->terminate(); // in case it has not reached its own group yet
        if (!process_->waitForFinished(2000)) {
            ::kill(-group, SIGKILL);
            process_->kill();
        }
#endif
        process_->waitForFinished(2000);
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

void CompileWindow::TestInstaller() {
    const ProgramCall call = TestInstallerCall();
    if (call.program.empty()) {
        return;
    }
    QProcess runner;
    runner.setProgram(FromLocalBytes(call.program));
    QStringList arguments;
    for (const std::string& argument : call.arguments) {
        arguments << FromLocalBytes(argument);
    }
    runner.setArguments(arguments);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : call.environment) {
        environment.insert(FromLocalBytes(name), FromLocalBytes(value));
    }
    runner.setProcessEnvironment(environment);
    runner.setWorkingDirectory(QFileInfo(installerPath_).absolutePath());
    // The installer is the user's to finish; it outlives this window.
    if (!runner.startDetached()) {
        status_->setText(QStringLiteral("wine could not be started: %1").arg(runner.errorString()));
    }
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
