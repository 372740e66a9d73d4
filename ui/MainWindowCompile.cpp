// The Action menu: View Script and Create Executable.
#include "ui/MainWindow.h"

#include "model/PathParts.h"
#include "script/Generator.h"
#include "script/ProjectCheck.h"
#include "ui/BackgroundWork.h"
#include "ui/ErrorBox.h"
#include "ui/Launcher.h"
#include "ui/LocalText.h"
#include "ui/ScratchScript.h"
#include "ui/SetupGridView.h"
#include "ui/SigningSettings.h"
#include "ui/UserDialogs.h"

#include <string_view>

namespace quarix {

void MainWindow::ViewScript() {
    GenerateScript();
    const std::string path = ScratchScriptPath(startup_);
    scriptLines_.WriteToFile(path);
    if (!launcher_->OpenDocument(FromLocalBytes(path))) {
        // The script is written all the same; say where, rather than seem to succeed.
        dialogs_->ShowWarning("Warning", "No program could be started to show the script.\n"
                                         "It was written to " +
                                             FromLocalBytes(path));
    }
}

std::string MainWindow::CompileTarget() const {
    return currentScriptPath_.empty() ? ScratchScriptPath(startup_) : currentScriptPath_;
}

void MainWindow::CreateExecutable() {
    setupGrid_->CommitPendingEdit();
    // A second makensis on the same script would write the same installer at once; the
    // script is not even rewritten under the running one.
    if (launcher_->RaiseRunningCompile(FromLocalBytes(CompileTarget()))) {
        return;
    }
    if (const std::string missing = MissingForCompile(project_); !missing.empty()) {
        dialogs_->ShowWarning("Warning", FromLocalBytes(missing) + ".");
        return;
    }
    // A new project is saved first, where the user says, as any editor saves a new
    // document before it builds from it; the script and the installer go beside it.
    if (currentScriptPath_.empty()) {
        SaveAs();
        if (currentScriptPath_.empty()) {
            return; // cancelled: nothing is written or compiled
        }
    }
    const std::string target = CompileTarget();
    // The check and the writing of the script run beside the event loop; Cancel in
    // either compiles nothing.
    std::vector<Problem> problems;
    if (!RunLongWork({QStringLiteral("Checking the project"), QStringLiteral("rows checked"),
                      project_.files.size()},
                     [&](WorkControl& control) {
                         problems = quarix::CheckProject(project_, startup_, DirectoryPart(target),
                                                         &control);
                     })) {
        return;
    }
    CompileRequest request{
        FromLocalBytes(startup_.NsisDir),
        FromLocalBytes(target),
        std::move(problems),
        [this](const ProblemPlace& place) { SelectPlace(place); },
        {},
        [this](const BuildRecord& build) { RunHandler(*dialogs_, [&] { ShowBuildEnded(build); }); },
        project_.files};
    // With errors the window lists them and nothing is written or compiled.
    if (!HasErrors(request.problems)) {
        // The certificate is checked before the script is written: a build that cannot
        // be signed is refused whole.
        if (!PrepareSigning(request.signer)) {
            return;
        }
        const bool bound = !currentScriptPath_.empty();
        if (bound && !ConfirmReplacingBoundFile()) {
            return;
        }
        std::optional<FileStamp> written;
        RunLongWork({QStringLiteral("Saving"), {}, 0}, [&](WorkControl& control) {
            CreateScript(project_, startup_, scriptLines_);
            if (!control.StopAsked()) {
                scriptLines_.WriteToFile(target);
                written = ReadFileStamp(target);
            }
        });
        if (!written) {
            return; // cancelled before the file was touched
        }
        if (bound) {
            // The project's own file now holds the project: nothing is left unsaved.
            BindToSavedFile(target, written);
        }
    }
    launcher_->StartCompiler(request);
}

void MainWindow::EditSigning() {
    if (const std::optional<SigningSettings> chosen =
            dialogs_->EditSigningSettings(LoadSigningSettings())) {
        StoreSigningSettings(*chosen);
    }
}

bool MainWindow::PrepareSigning(std::shared_ptr<const CodeSigner>& signer) {
    const SigningSettings settings = LoadSigningSettings();
    if (!settings.SignsInstallers()) {
        return true;
    }
    const std::optional<QString> password =
        dialogs_->AskPassword("Password of the code-signing certificate " + settings.pkcs12 + ":");
    if (!password) {
        return false; // cancelled: nothing is written or compiled
    }
    try {
        // In the system's narrow encoding, as quarix-cli takes it from the environment:
        // UTF-8 where OpenSSL reads it, the ANSI code page that the Windows signer reads.
        signer = CodeSigner::Prepare({ToLocalBytes(settings.pkcs12), ToLocalBytes(*password),
                                      ToLocalBytes(settings.timestampServer)});
    } catch (const SigningError& error) {
        dialogs_->ShowWarning("Warning",
                              FromLocalBytes(error.what()) + ".\nNothing was written or compiled.");
        return false;
    }
    return true;
}

} // namespace quarix
