// The Action menu: View Script and Create Executable.
#include "ui/MainWindow.h"

#include "model/Startup.h"
#include "ui/Launcher.h"
#include "ui/SetupGridView.h"
#include "ui/UserDialogs.h"

#include <string_view>

namespace quarix {

namespace {

constexpr std::string_view kScratchScript = "test.nsi";
constexpr std::string_view kApplicationName = "Application Name";

QString FromBytes(const std::string& bytes) {
    return QString::fromLocal8Bit(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

} // namespace

void MainWindow::ViewScript() {
    GenerateScript();
    const std::string path = ProgramFile(startup_, kScratchScript);
    scriptLines_.WriteToFile(path);
    if (!launcher_->OpenDocument(FromBytes(path))) {
        // The script is written all the same; say where, rather than seem to succeed.
        dialogs_->ShowWarning("Warning", "No program could be started to show the script.\n"
                                         "It was written to " +
                                             FromBytes(path));
    }
}

void MainWindow::CreateExecutable() {
    setupGrid_->CommitPendingEdit();
    if (project_.setup.Read(kApplicationName).empty() || project_.files.empty()) {
        dialogs_->ShowWarning("Warning", "You have not entered enough information");
        return;
    }
    GenerateScript();
    const bool bound = !currentScriptPath_.empty();
    const std::string target = bound ? currentScriptPath_ : ProgramFile(startup_, kScratchScript);
    if (bound && !ConfirmReplacingBoundFile()) {
        return;
    }
    scriptLines_.WriteToFile(target);
    if (bound) {
        // The project's own file now holds the project: nothing is left unsaved.
        BindToSavedFile(target);
    }
    launcher_->StartCompiler(FromBytes(startup_.NsisDir), FromBytes(target));
}

} // namespace quarix
