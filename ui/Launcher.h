#pragma once

#include "model/FileEntry.h"
#include "platform/CodeSigner.h"
#include "script/ProjectCheck.h"

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

namespace quarix {

// How a compile ended, for the main window's status bar and its "Show Last Build Output".
struct BuildRecord {
    bool succeeded = false;
    QString scriptPath;
    QString installerPath; // empty unless it succeeded
    QString status;        // the compile window's line under the output
    QString output;        // everything the compile window showed
    QDateTime ended;
};

// A compile to start: the script, and what the project check found in it.
struct CompileRequest {
    QString nsisDir;
    QString scriptPath;
    // Shown above the compiler's output; with an error among them the compiler is not run.
    std::vector<Problem> problems;
    // Selects the row of a problem, or of the script line makensis stops at, when the
    // user clicks it in the compile window.
    std::function<void(const ProblemPlace&)> selectPlace;
    // Signs the installer and its uninstaller; none for an unsigned build. Shared with
    // the compile, which keeps it (and the private folder of its password) until it ends.
    std::shared_ptr<const CodeSigner> signer;
    // Told once when the compile has ended, succeeded or not; none where nobody asks.
    std::function<void(const BuildRecord&)> ended;
    // The project's rows as compiled: a rehearsal of the installer learns from them which
    // files are the product's and which it keeps at uninstall.
    FileEntries files;
};

// What the main window and the About box start outside themselves. The program
// gives them the desktop's own; tests record the calls instead.
class Launcher {
public:
    virtual ~Launcher() = default;

    // Opens a file with the program the desktop associates with it; false when
    // nothing could be started.
    virtual bool OpenDocument(const QString& path) = 0;
    // Opens a web page or a mailto: address.
    virtual bool OpenUrl(const QUrl& url) = 0;
    // Brings the window of a compile of this script that still runs to the front; false
    // when none runs.
    virtual bool RaiseRunningCompile(const QString& scriptPath) = 0;
    // Whether a compile that this program started, and that ends with it, still runs.
    virtual bool AnyCompileRunning() = 0;
    // Starts the NSIS compiler on the script, or shows why not, and returns at once.
    virtual void StartCompiler(const CompileRequest& request) = 0;
};

} // namespace quarix
