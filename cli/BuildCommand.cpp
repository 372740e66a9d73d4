#include "cli/CliErrors.h"
#include "cli/Commands.h"
#include "cli/ProblemText.h"
#include "cli/ScriptFile.h"
#include "platform/ProcessRunner.h"
#include "script/BuildPipeline.h"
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

// The build's end as quarix-cli tells it: makensis's own output has gone through just
// before, so a failed run is named by its exit code, which the command also ends with.
[[noreturn]] void FailBuild(const BuildOutcome& outcome) {
    using Result = BuildOutcome::Result;
    switch (outcome.result) {
    case Result::CompilerMissing:
        throw CommandFailure("makensis, the NSIS compiler, was not found, so the installer "
                             "cannot be built. " +
                                 kInstallNsis,
                             kExitNoMakensis);
    case Result::NotStarted:
        if (outcome.programMissing) {
            throw CommandFailure("makensis, the NSIS compiler, was not found (" +
                                     outcome.startError + "). " + kInstallNsis,
                                 kExitNoMakensis);
        }
        throw CommandFailure("makensis could not be started: " + outcome.startError);
    case Result::Stopped:
        throw CommandFailure("makensis was ended by signal " + std::to_string(outcome.code) +
                                 BuildRemovalNote(outcome),
                             128 + outcome.code);
    case Result::Failed:
        throw CommandFailure("makensis failed with exit code " + std::to_string(outcome.code) +
                                 BuildRemovalNote(outcome),
                             outcome.code);
    default: {
        // What went wrong after makensis's success is told as the window tells it,
        // without the closing full stop of a status line.
        std::string text = BuildStatusText(outcome);
        if (text.ends_with('.')) {
            text.pop_back();
        }
        throw CommandFailure(text);
    }
    }
}

// Runs makensis on the script in the script's folder, streaming its output through.
int Compile(const std::string& nsisDir, const std::string& script, CommandContext& context) {
    BuildPipeline build(nsisDir, script);
    ProcessOutcome end;
    if (build.HasCompiler()) {
        build.Started();
        end = RunProgram(build.Call(), build.WorkingFolder(),
                         [&](OutputChannel channel, std::string_view text) {
                             std::ostream& stream =
                                 channel == OutputChannel::Standard ? context.out : context.err;
                             stream.write(text.data(), static_cast<std::streamsize>(text.size()));
                             stream.flush();
                             build.Output(channel, text);
                         });
    }
    const BuildOutcome outcome = build.Finish(end);
    if (!outcome.Succeeded()) {
        FailBuild(outcome);
    }
    context.out << "Installer created: " << outcome.installer << '\n';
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
