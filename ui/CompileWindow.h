#pragma once

// The compile window: where there is no NSIS front end of its own (everywhere but
// Windows), Quarix runs `makensis` itself and shows how the compile goes.
//
// For the main window:
//   CompileWindow* StartNsisCompiler(const QString& nsisDir, const QString& scriptPath,
//                                    QWidget* parent);
// starts the compiler on the script and returns at once. On Windows it starts
// nsisDir\makensisw.exe through the shell with the path as one quoted argument and
// returns nullptr; elsewhere it opens a CompileWindow (owned by `parent`, deleted when
// closed) and returns it. Closing the window, or destroying `parent`, ends a compile that
// is still running, with everything it started.

#include "platform/WineRunner.h"

#include <QDialog>
#include <QProcess>
#include <QString>
#include <QStringDecoder>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace quarix {

class CompileWindow : public QDialog {
    Q_OBJECT

public:
    explicit CompileWindow(QWidget* parent = nullptr);
    ~CompileWindow() override;

    // Opens a window that compiles the script; returns at once.
    static CompileWindow* Start(const QString& nsisDir, const QString& scriptPath, QWidget* parent);

    // Runs nsisDir/makensis with scriptPath as its one argument; returns at once.
    void Compile(const QString& nsisDir, const QString& scriptPath);

    bool IsRunning() const;
    // The line under the output: how the compile went.
    QString StatusText() const;
    // The installer makensis wrote; empty until a compile has succeeded.
    QString InstallerPath() const { return installerPath_; }
    // What "Test installer" starts; an empty program when it cannot be offered.
    ProgramCall TestInstallerCall() const;

signals:
    // Emitted once per compile when it has ended, succeeded or not (also when
    // makensis could not be started).
    void CompileFinished(bool succeeded);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void AppendOutput();
    void ProcessFinished(int exitCode, QProcess::ExitStatus exitStatus);
    void ProcessFailedToStart();
    QString FirstErrorLine() const;
    void EndWith(bool succeeded, const QString& status);
    void StopCompiler();
    void TestInstaller();
    void OpenFolder();

    QPlainTextEdit* output_ = nullptr;
    QProgressBar* busy_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* testInstaller_ = nullptr;
    QPushButton* openFolder_ = nullptr;
    QPushButton* close_ = nullptr;

    QProcess* process_ = nullptr;
    QStringDecoder outputDecoder_{QStringDecoder::System};
    QStringDecoder errorDecoder_{QStringDecoder::System};
    QString outputText_; // both channels, as shown
    QString errorText_;  // stderr alone
    QString scriptDir_;
    QString installerPath_;
    std::string wine_;
};

// Starts the NSIS compiler on a written script; see the top of this file.
CompileWindow* StartNsisCompiler(const QString& nsisDir, const QString& scriptPath,
                                 QWidget* parent);

} // namespace quarix
