// A signed build under wine: the installer is signed, and so is the uninstaller that it
// writes into the install folder, both against a throw-away certificate authority.
#include "model/FileEntry.h"
#include "model/Project.h"
#include "model/ScriptLines.h"
#include "model/StartupData.h"
#include "platform/CodeSigner.h"
#include "platform/NsisLocation.h"
#include "platform/ProcessRunner.h"
#include "platform/WineRunner.h"
#include "script/BuildPipeline.h"
#include "script/Generator.h"
#include "tests/e2e/WinePrefix.h"
#include "tests/e2e/WineSession.h"
#include "tests/support/CapturedRun.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestCertificates.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace quarix::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPassword = "wine-test";

// FindProgramOnPath yields the folder, so the program's name is appended here. An unset PATH comes
// back from getenv as null, which cannot become a string, hence the empty text.
std::string Osslsigncode() {
    const char* path = std::getenv("PATH");
    return FindProgramOnPath("osslsigncode", path != nullptr ? path : "") + "/osslsigncode";
}

// Checks the signature against the given authority. A failure is recorded without ending the test,
// together with all that osslsigncode printed.
void ExpectVerifies(const std::string& program, const std::string& authority) {
    const CapturedRun verify =
        RunCaptured({Osslsigncode(), {"verify", "-CAfile", authority, "-in", program}, {}});
    EXPECT_TRUE(verify.outcome.Succeeded()) << program << "\n" << verify.out << verify.err;
}

TEST(WineSigningTest, TheInstallerAndTheUninstallerItWritesVerify) {
    const WineSession& session = TheWineSession();
    if (const std::string skip = session.SkipReason(); !skip.empty()) {
        GTEST_SKIP() << skip;
    }
    if (!SigningToolsInstalled()) {
        GTEST_SKIP() << "osslsigncode and openssl are not installed";
    }
    // Missing tools skip the test, but a wine that is there and cannot boot fails it.
    ASSERT_EQ(session.bootError, "");
    TempDir work;
    fs::create_directory(work.File("ca"));
    std::string why;
    const TestCertificates certs = MakeTestCertificates(work.File("ca"), kPassword, why);
    ASSERT_FALSE(certs.authority.empty()) << why;

    Project project;
    project.setup.Write("Application Name", "Signed");
    project.setup.Write("Application Version", "1.0");
    project.setup.Write("Application Website", "https://example.org/");
    project.setup.Write("Installation Graphics", "(default)");
    project.setup.Write("Installation Path", "(default)");
    project.setup.Write("Installation License", "(none)");
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the file is listed and packed.
    std::ofstream(work.File("app.exe")) << "MZ program";
    project.files.push_back(NewFileEntry(work.File("app.exe")));
    StartupData startup;
    startup.ProgramDir = QUARIX_CONFIG_DIR;
    startup.NsisDir = session.nsisDir;
    ScriptLines lines;
    CreateScript(project, startup, lines);
    const std::string script = work.File("signed.nsi");
    lines.WriteToFile(script);

    // The pipeline gets a bare pointer, so the signer is declared first and outlives it.
    const std::unique_ptr<CodeSigner> signer =
        CodeSigner::Prepare({certs.codeSigning, kPassword, {}});
    BuildPipeline build(session.nsisDir, script, signer.get());
    ProgramCall call = build.Call();
    if (!session.nsisTarget.empty()) {
        // makensis acts on its arguments in order, so the target goes to the front, ahead of the
        // script. Option and value form one argument, as in "-XTarget amd64-unicode".
        call.arguments.insert(call.arguments.begin(), "-XTarget " + session.nsisTarget);
    }
    // Started comes before the run, Output receives each piece of text while makensis runs, and
    // Finish turns the exit into the outcome that the checks below read.
    build.Started();
    const ProcessOutcome end =
        RunProgram(call, build.WorkingFolder(), [&](OutputChannel channel, std::string_view text) {
            build.Output(channel, text);
        });
    const BuildOutcome outcome = build.Finish(end);
    // Fatal, because the steps below need an installer to run.
    ASSERT_TRUE(outcome.Succeeded()) << BuildStatusText(outcome);
    EXPECT_TRUE(outcome.isSigned);
    // isSigned is only the pipeline's own word; this asks osslsigncode about the file itself.
    ExpectVerifies(outcome.installer, certs.authority);

    // The install goes into a copy, so the template shared by the other tests stays as it was
    // booted.
    const WinePrefix prefix(session.wine, session.templatePath, work.File("prefix"));
    const RunResult install = prefix.Run(
        InstallerCall(session.wine, outcome.installer, InstallerMode::Silent, "C:\\Signed"));
    ASSERT_EQ(install.exitCode, 0) << install.output;
    // The uninstaller exists only once the installer has run. osslsigncode runs outside wine, so
    // it needs the Unix path.
    const std::string uninstaller = prefix.UnixPath("C:\\Signed\\Uninstall.exe");
    ASSERT_TRUE(fs::is_regular_file(uninstaller));
    ExpectVerifies(uninstaller, certs.authority);
}

} // namespace
} // namespace quarix::testing
