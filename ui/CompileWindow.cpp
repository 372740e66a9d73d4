#include "ui/CompileWindow.h"

#include "model/ScriptLines.h"
#include "platform/PlatformError.h"
#include "script/MakensisOutput.h"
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

#ifdef Q_OS_WIN
#include "platform/StartProgram.h"
#else
#include <csignal>
#include <unistd.h>
#endif

namespace quarix {

namespace {

const QString kInstallNsis = QStringLiteral(
    "Install the package \"nsis\" (for example: sudo apt install nsis) and start Quarix again.");

// The installer makensis names in its output; a relative name is relative to the
// script's folder, where makensis works.
QString InstallerFromOutput(const QString& output, const QString& scriptDir) {
    const QString named = FromLocalBytes(InstallerFromMakensisOutput(ToLocalBytes(output)));
    return named.isEmpty() ? QString() : QDir::cleanPath(QDir(scriptDir).absoluteFilePath(named));
}

// makensis writes its errors to stderr, the cause first and "Error in script ... on
// line N" last; the first line there says what went wrong.
QString FirstNonEmptyLine(const QString& text) {
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty()) {
            return line.trimmed();
        }
    }
    return {};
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
    return Start(CompileRequest{nsisDir, scriptPath, {}, {}}, parent);
}

CompileWindow* CompileWindow::OpenWithProblems(const CompileRequest& request, QWidget* parent) {
    // Not modal: the main window stays usable while the compile runs. Owned by the main
    // window, so it goes, and ends the compile, when the main window does.
    auto* window = new CompileWindow(parent);
    if (request.selectPlace) {
        connect(window, &CompileWindow::PlaceChosen, window, request.selectPlace);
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
        window->Compile(request.nsisDir, request.scriptPath);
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
    for (int row = 0; row < problems_->rowCount(); ++row) {
        wanted += problems_->rowHeight(row);
    }
    const int room = split_->height() - split_->handleWidth();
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

void CompileWindow::Compile(const QString& nsisDir, const QString& scriptPath) {
    StopCompiler();
    outputText_.clear();
    errorText_.clear();
    installerPath_.clear();
    scriptPath_ = QFileInfo(scriptPath).absoluteFilePath();
    output_->clear();
    testInstaller_->setEnabled(false);
    openFolder_->setEnabled(false);
    setWindowTitle(QStringLiteral("Compile %1").arg(QFileInfo(scriptPath).fileName()));

    if (nsisDir.isEmpty()) {
        EndWith(false, QStringLiteral("The NSIS compiler (makensis) was not found on this "
                                      "computer, so the installer cannot be built. ") +
                           kInstallNsis);
        return;
    }
    const QString program = QDir(nsisDir).filePath(QStringLiteral("makensis"));
    output_->appendPlainText(QStringLiteral("Running %1 on %2\n").arg(program, scriptPath));
    status_->setText(QStringLiteral("Compiling..."));
    busy_->show();

    process_ = new QProcess(this);
    process_->setProgram(program);
    // makensis resolves the script's relative paths, and names its output, from there.
    process_->setWorkingDirectory(QFileInfo(scriptPath_).absolutePath());
    // One argument, whatever it contains; absolute, as the compiler works in the script's
    // folder, and so never taken for one of its options.
    process_->setArguments({QFileInfo(scriptPath).absoluteFilePath()});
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
    process_->start();
}

bool CompileWindow::IsRunning() const {
    return process_ != nullptr && process_->state() != QProcess::NotRunning;
}

QString CompileWindow::StatusText() const {
    return status_->text();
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
    const QString errors = errorDecoder_.decode(process_->readAllStandardError());
    errorText_ += errors;
    const QString text = outputDecoder_.decode(process_->readAllStandardOutput()) + errors;
    outputText_ += text;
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
    if (exitStatus != QProcess::NormalExit) {
        ListErrorLine();
        EndWith(false, QStringLiteral("makensis stopped unexpectedly."));
        return;
    }
    if (exitCode != 0) {
        ListErrorLine();
        EndWith(false, QStringLiteral("makensis failed with exit code %1: %2")
                           .arg(exitCode)
                           .arg(FirstErrorLine()));
        return;
    }
    installerPath_ = InstallerFromOutput(outputText_, QFileInfo(scriptPath_).absolutePath());
    if (installerPath_.isEmpty()) {
        // A success we cannot locate is not reported as one.
        EndWith(false, QStringLiteral("makensis ended without naming the installer it wrote."));
        return;
    }
    const int warnings = MakensisWarningCount(ToLocalBytes(outputText_));
    EndWith(true, warnings == 0 ? QStringLiteral("Installer created: %1").arg(installerPath_)
                                : QStringLiteral("Installer created, %1 %2: %3")
                                      .arg(warnings)
                                      .arg(warnings == 1 ? QStringLiteral("warning")
                                                         : QStringLiteral("warnings"))
                                      .arg(installerPath_));
}

void CompileWindow::ListErrorLine() {
    const std::optional<size_t> lineNumber =
        MakensisErrorLine(ToLocalBytes(outputText_), ToLocalBytes(scriptPath_));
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

QString CompileWindow::FirstErrorLine() const {
    const QString line = FirstNonEmptyLine(errorText_);
    if (!line.isEmpty()) {
        return line;
    }
    // Nothing on stderr: makensis's last word says most.
    const QStringList lines = outputText_.trimmed().split(QLatin1Char('\n'));
    return lines.isEmpty() ? QString() : lines.last().trimmed();
}

void CompileWindow::ProcessFailedToStart() {
    const QString program = process_->program();
    const QString reason = process_->errorString();
    process_->deleteLater();
    process_ = nullptr;
    EndWith(
        false,
        QStringLiteral("The NSIS compiler could not be started (%1: %2). ").arg(program, reason) +
            kInstallNsis);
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
    if (process_->state() != QProcess::NotRunning) {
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
#ifdef Q_OS_WIN
    // NSIS's own front end compiles and shows the result; a window of ours only lists
    // what the project check found.
    CompileWindow* window = nullptr;
    if (!request.problems.empty()) {
        window = CompileWindow::OpenWithProblems(request, parent);
        if (HasErrors(request.problems)) {
            return window;
        }
    }
    // The path is its one argument, so that blanks cannot split it into compiler options.
    // Paths cross into the core as ANSI text, as everywhere on Windows.
    StartNsisFrontEnd(ToLocalBytes(request.nsisDir), ToLocalBytes(request.scriptPath));
    return window;
#else
    return CompileWindow::Start(request, parent);
#endif
}

} // namespace quarix
