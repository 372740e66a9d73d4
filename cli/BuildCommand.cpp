#include "cli/CliErrors.h"
#include "cli/Commands.h"
#include "cli/ProblemText.h"
#include "cli/ScriptFile.h"
#include "platform/FileIo.h"
#include "platform/NsisLocation.h"
#include "platform/ProcessRunner.h"
#include "script/MakensisOutput.h"
#include "script/ProjectCheck.h"

namespace quarix::cli {

namespace {

const std::string kInstallNsis = "Install the package nsis (on Debian: sudo apt install nsis; on "
                                 "Windows: NSIS from nsis.sourceforge.io) and try again";

// The same refusal as Create Executable: a name and at least one file.
void RefuseIncompleteProject(const Project& project) {
    if (const std::string missing = MissingForCompile(project); !missing.empty()) {
        throw CommandFailure(missing);
    }
}

// Runs makensis on the script in the script's folder, streaming its output through.
// Returns the exit code of the build.
int Compile(const std::string& nsisDir, const std::string& script, CommandContext& context) {
    if (nsisDir.empty()) {
        throw CommandFailure("makensis, the NSIS compiler, was not found, so the installer "
                             "cannot be built. " +
                                 kInstallNsis,
                             kExitNoMakensis);
    }
    const std::string folder = FolderOf(script);
    const ProgramCall call{MakensisProgram(nsisDir), {script}, {}};
    std::string standardOutput;
    const ProcessOutcome outcome =
        RunProgram(call, folder, [&](OutputChannel channel, std::string_view text) {
            std::ostream& stream = channel == OutputChannel::Standard ? context.out : context.err;
            stream.write(text.data(), static_cast<std::streamsize>(text.size()));
            stream.flush();
            if (channel == OutputChannel::Standard) {
                standardOutput += text;
            }
        });
    switch (outcome.end) {
    case ProcessOutcome::End::NotStarted:
        if (outcome.programMissing) {
            throw CommandFailure("makensis, the NSIS compiler, was not found (" +
                                     outcome.startError + "). " + kInstallNsis,
                                 kExitNoMakensis);
        }
        throw CommandFailure("makensis could not be started: " + outcome.startError);
    case ProcessOutcome::End::Signalled:
        throw CommandFailure("makensis was ended by signal " + std::to_string(outcome.exitCode),
                             128 + outcome.exitCode);
    case ProcessOutcome::End::Exited:
        break;
    }
    if (outcome.exitCode != 0) {
        throw CommandFailure("makensis failed with exit code " + std::to_string(outcome.exitCode),
                             outcome.exitCode);
    }
    const std::string named = InstallerFromMakensisOutput(standardOutput);
    if (named.empty()) {
        // A success we cannot locate is not reported as one.
        throw CommandFailure("makensis ended without naming the installer it wrote");
    }
    const std::string installer =
        PathText((NativePath(folder) / NativePath(named)).lexically_normal());
    if (!RegularFileExists(installer)) {
        throw CommandFailure("makensis reported success, but the installer " + installer +
                             " does not exist");
    }
    context.out << "Installer created: " << installer << '\n';
    return kExitOk;
}

} // namespace

int RunBuild(const Invocation& invocation, CommandContext& context) {
    ScriptFile file = ReadScriptFile(invocation.arguments[0], context.startup);
    RefuseForeignScript(file, invocation.Has("--force"));
    RefuseIncompleteProject(file.project);
    // What makensis would fail, crash or build wrongly on stops the build before the
    // file is written; warnings are told and the build goes on.
    const std::vector<Problem> problems = CheckScriptFile(file, context.startup);
    WriteProblems(problems, context.err);
    if (HasErrors(problems)) {
        throw CommandFailure("the project check found " + ProblemCountText(problems) +
                             "; nothing was written or compiled");
    }
    // As Create Executable does: the project's own file gets the fresh script.
    WriteScriptFile(file.project, context.startup, file.path);
    return Compile(context.startup.NsisDir, AbsolutePath(file.path), context);
}

} // namespace quarix::cli
