// The Action menu: View Script and Create Executable.
#include "ui/MainWindow.h"

#include "model/PathParts.h"
#include "script/ProjectCheck.h"
#include "ui/Launcher.h"
#include "ui/ScratchScript.h"
#include "ui/SetupGridView.h"
#include "ui/UserDialogs.h"

#include <string_view>

namespace quarix {

namespace {

constexpr std::string_view kApplicationName = "Application Name";

QString FromBytes(const std::string& bytes) {
    return QString::fromLocal8Bit(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

} // namespace

void MainWindow::ViewScript() {
    GenerateScript();
    const std::string path = ScratchScriptPath(startup_);
    scriptLines_.WriteToFile(path);
    if (!launcher_->OpenDocument(FromBytes(path))) {
        // The script is written all the same; say where, rather than seem to succeed.
        dialogs_->ShowWarning("Warning", "No program could be started to show the script.\n"
                                         "It was written to " +
                                             FromBytes(path));
    }
}

std::string MainWindow::CompileTarget() const {
    return currentScriptPath_.empty() ? ScratchScriptPath(startup_) : currentScriptPath_;
}

void MainWindow::CreateExecutable() {
    setupGrid_->CommitPendingEdit();
    const std::string target = CompileTarget();
    // A second makensis on the same script would write the same installer at once; the
    // script is not even rewritten under the running one.
    if (launcher_->RaiseRunningCompile(FromBytes(target))) {
        return;
    }
    if (project_.setup.Read(kApplicationName).empty() || project_.files.empty()) {
        dialogs_->ShowWarning("Warning", "You have not entered enough information");
        return;
    }
    CompileRequest request{FromBytes(startup_.NsisDir), FromBytes(target),
                           quarix::CheckProject(project_, startup_, DirectoryPart(target)),
                           [this](const ProblemPlace& place) { SelectPlace(place); }};
    // With errors the window lists them and nothing is written or compiled.
    if (!HasErrors(request.problems)) {
        GenerateScript();
        const bool bound = !currentScriptPath_.empty();
        if (bound && !ConfirmReplacingBoundFile()) {
            return;
        }
        scriptLines_.WriteToFile(target);
        if (bound) {
            // The project's own file now holds the project: nothing is left unsaved.
            BindToSavedFile(target);
        }
    }
    launcher_->StartCompiler(request);
}

} // namespace quarix
