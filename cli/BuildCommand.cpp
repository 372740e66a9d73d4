#include "cli/CliErrors.h"
#include "cli/Commands.h"
#include "cli/ProblemText.h"
#include "cli/ScriptFile.h"
#include "platform/CodeSigner.h"
#include "platform/ProcessRunner.h"
#include "script/BuildPipeline.h"
#include "script/ProjectCheck.h"

#include <cstdlib>
#include <memory>

namespace quarix::cli {

namespace {

const std::string kInstallNsis = "Install the package nsis (on Debian: sudo apt install nsis; on "
                                 "Windows: NSIS from nsis.sourceforge.io) and try again";

void PassOn(OutputChannel channel, std::string_view text, CommandContext& context) {
    std::ostream& stream = channel == OutputChannel::Standard ? context.out : context.err;
    stream.write(text.data(), static_cast<std::streamsize>(text.size()));
    stream.flush();
}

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

// The variables a release job sets instead of giving secrets (and paths it keeps with
// them) on the command line, which every user of the machine can read.
constexpr const char* kPasswordVariable = "QUARIX_SIGN_PASSWORD";
constexpr const char* kCertificateVariable = "QUARIX_SIGN_PKCS12";

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// The signing that the options or the environment ask for, checked before anything is
// written: nullptr for an unsigned build.
std::unique_ptr<CodeSigner> PrepareSigning(const Invocation& invocation) {
    SigningRequest request;
    request.pkcs12 = invocation.Value("--sign-pkcs12").value_or(Environment(kCertificateVariable));
    request.timestampServer = invocation.Value("--sign-timestamp").value_or("");
    if (request.pkcs12.empty()) {
        if (!request.timestampServer.empty()) {
            throw UsageError("--sign-timestamp needs a certificate: --sign-pkcs12 CERT.p12 or " +
                             std::string(kCertificateVariable));
        }
        return nullptr;
    }
    const char* password = std::getenv(kPasswordVariable);
    if (password == nullptr) {
        throw CommandFailure(std::string("set the certificate's password in the environment "
                                         "variable ") +
                             kPasswordVariable +
                             " (empty when it has none); nothing was written "
                             "or compiled");
    }
    request.password = password;
    try {
        return CodeSigner::Prepare(request);
    } catch (const SigningError& error) {
        throw CommandFailure(std::string(error.what()) + "; nothing was written or compiled");
    }
}

// Runs makensis on the script in the script's folder, streaming its output through.
int Compile(const std::string& nsisDir, const std::string& script, const CodeSigner* signer,
            CommandContext& context) {
    BuildPipeline build(nsisDir, script, signer);
    ProcessOutcome end;
    if (build.HasCompiler()) {
        build.Started();
        end = RunProgram(build.Call(), build.WorkingFolder(),
                         [&](OutputChannel channel, std::string_view text) {
                             PassOn(channel, text, context);
                             build.Output(channel, text);
                         });
    }
    const BuildOutcome outcome = build.Finish(
        end, [&](OutputChannel channel, std::string_view text) { PassOn(channel, text, context); });
    if (!outcome.Succeeded()) {
        FailBuild(outcome);
    }
    context.out << (outcome.isSigned ? "Signed installer created: " : "Installer created: ")
                << outcome.installer << '\n';
    return kExitOk;
}

} // namespace

int RunBuild(const Invocation& invocation, CommandContext& context) {
    ScriptFile file = ReadScriptFile(invocation.arguments[0], context.startup);
    RefuseForeignScript(file, invocation.Has("--force"), context.err);
    RefuseIncompleteProject(file.project);
    // What makensis would fail, crash or build wrongly on stops the build before the
    // file is written; warnings are told and the build goes on.
    const std::vector<Problem> problems = CheckScriptFile(file, context.startup);
    WriteProblems(problems, context.err);
    if (HasErrors(problems)) {
        throw CommandFailure("the project check found " + ProblemCountText(problems) +
                             "; nothing was written or compiled");
    }
    // The certificate is checked before the script is written: a build that cannot be
    // signed is refused whole.
    const std::unique_ptr<CodeSigner> signer = PrepareSigning(invocation);
    // As Create Executable does: the project's own file gets the fresh script.
    WriteScriptFile(file.project, context.startup, file.path);
    return Compile(context.startup.NsisDir, AbsolutePath(file.path), signer.get(), context);
}

} // namespace quarix::cli
