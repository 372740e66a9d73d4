// The build pipeline judged without running anything: the output and the end are given
// as a process adapter would give them, the installer is a file the test writes.
#include "script/BuildPipeline.h"

#include "platform/NsisLocation.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace quarix::testing {
namespace {

namespace fs = std::filesystem;

// The least a Windows program begins with: "MZ", the PE header's offset at 0x3C, and
// the PE header there.
std::string WindowsProgramStart(std::uint32_t peAt = 64) {
    std::string bytes = "MZ" + std::string(peAt + 4 - 2, '\0');
    for (size_t i = 0; i < 4; ++i) {
        bytes[0x3C + i] = static_cast<char>(peAt >> (8 * i) & 0xFF);
    }
    bytes.replace(peAt, 4, std::string("PE\0\0", 4));
    return bytes;
}

ProcessOutcome Exited(int code) {
    ProcessOutcome end;
    end.end = ProcessOutcome::End::Exited;
    end.exitCode = code;
    return end;
}

TEST(BuildPipeline, AWindowsProgramBeginsWithMzAndHasItsPeHeader) {
    const std::string program = WindowsProgramStart();
    std::string noPe = program;
    noPe[64] = 'X';
    std::string pastTheEnd = program;
    pastTheEnd[0x3C] = static_cast<char>(0xFE);
    const struct {
        const char* name;
        std::string bytes;
        bool program;
    } cases[] = {
        {"a program", program, true},
        {"the header further on", WindowsProgramStart(0x100), true},
        {"nothing", "", false},
        {"only MZ", "MZ", false},
        {"text", "not a program\n" + std::string(100, ' '), false},
        {"MZ without the PE header", noPe, false},
        {"an offset past the end", pastTheEnd, false},
        {"an offset that wraps", WindowsProgramStart().replace(0x3C, 4, "\xFF\xFF\xFF\xFF"), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StartsAsWindowsProgram(c.bytes), c.program) << c.name;
    }
}

TEST(BuildPipeline, PlansMakensisOnTheAbsoluteScriptInItsFolder) {
    const BuildPipeline build("/opt/nsis", "/work/my setup/-X.nsi");
    EXPECT_TRUE(build.HasCompiler());
    EXPECT_EQ(build.Call().program, MakensisProgram("/opt/nsis"));
    EXPECT_EQ(build.Call().arguments, std::vector<std::string>{"/work/my setup/-X.nsi"});
    EXPECT_EQ(build.WorkingFolder(), "/work/my setup");

    BuildPipeline none("", "/work/setup.nsi");
    EXPECT_FALSE(none.HasCompiler());
    EXPECT_EQ(none.Finish({}).result, BuildOutcome::Result::CompilerMissing);
}

class BuildJudgement : public ::testing::Test {
protected:
    BuildJudgement() : script_(dir_.Write("setup.nsi", "OutFile \"Setup.exe\"\r\n")) {}

    // A build that gives `out` and `errors` and ends with `end`; `writes` is written to
    // Setup.exe while it runs, when given.
    BuildOutcome Build(std::string_view out, std::string_view errors, const ProcessOutcome& end,
                       const std::optional<std::string>& writes = std::nullopt) {
        BuildPipeline build("/opt/nsis", script_);
        build.Started();
        build.Output(OutputChannel::Standard, out);
        build.Output(OutputChannel::Error, errors);
        if (writes) {
            dir_.Write("Setup.exe", *writes);
        }
        return build.Finish(end);
    }

    TempDir dir_;
    std::string script_;
};

TEST_F(BuildJudgement, ASuccessNamesTheInstallerAndCountsTheWarnings) {
    const BuildOutcome outcome =
        Build("Output: \"Setup.exe\"\n\n2 warnings:\n", "", Exited(0), WindowsProgramStart());
    EXPECT_TRUE(outcome.Succeeded());
    EXPECT_EQ(outcome.installer, NativeSeparators(dir_.File("Setup.exe")));
    EXPECT_EQ(BuildStatusText(outcome),
              "Installer created, 2 warnings: " + NativeSeparators(dir_.File("Setup.exe")));
    EXPECT_FALSE(outcome.removed);
}

TEST_F(BuildJudgement, HowMakensisEndedDecidesFirst) {
    ProcessOutcome missing;
    missing.startError = "/opt/nsis/makensis: No such file or directory";
    missing.programMissing = true;
    ProcessOutcome crashed;
    crashed.end = ProcessOutcome::End::Signalled;
    crashed.exitCode = 11;
    ProcessOutcome interrupted = Exited(0); // it took the signal and ended as if nothing was
    interrupted.interruptedBy = 15;
    // What each wrote is gone again (a program that never started wrote nothing).
    const std::string removed =
        "; the unfinished installer " + NativeSeparators(dir_.File("Setup.exe")) + " was removed";
    const std::string stopAt = "Error in script \"" + script_ + "\" on line 7 -- aborting\n";
    const struct {
        const char* name;
        ProcessOutcome end;
        std::string errors;
        BuildOutcome::Result result;
        std::string status;
    } cases[] = {
        {"not started", missing, "", BuildOutcome::Result::NotStarted,
         "The NSIS compiler could not be started (/opt/nsis/makensis: No such file or "
         "directory). Install the package \"nsis\" (for example: sudo apt install nsis) and "
         "start Quarix again."},
        {"failed", Exited(1), "\nInvalid command: Foo\n" + stopAt, BuildOutcome::Result::Failed,
         "makensis failed with exit code 1: Invalid command: Foo" + removed},
        {"crashed", crashed, "", BuildOutcome::Result::Stopped,
         "makensis stopped unexpectedly" + removed + "."},
        {"interrupted", interrupted, "", BuildOutcome::Result::Stopped,
         "makensis stopped unexpectedly" + removed + "."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each would count as created by what it wrote and said, but for how it ended.
        const BuildOutcome outcome =
            Build("Output: \"Setup.exe\"\n", c.errors, c.end, WindowsProgramStart());
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(BuildStatusText(outcome), c.status);
    }
}

TEST_F(BuildJudgement, AFailureNamesTheScriptLineAndItsCauseFromEitherChannel) {
    const BuildOutcome onStderr =
        Build("Processing\n",
              "Invalid command: Foo\nError in script \"" + script_ + "\" on line 7\n", Exited(1));
    EXPECT_EQ(onStderr.errorLine, 7u);
    EXPECT_EQ(onStderr.firstError, "Invalid command: Foo");
    // Nothing on stderr: makensis's last word says most.
    const BuildOutcome onStdout =
        Build("Processing\r\nCan't open output file\r\n\r\n", "", Exited(1));
    EXPECT_EQ(onStdout.firstError, "Can't open output file");
    EXPECT_EQ(onStdout.errorLine, std::nullopt);
}

TEST_F(BuildJudgement, AFailedBuildRemovesOnlyAnInstallerItWrote) {
    // makensis named the installer and wrote part of it before it failed: that part goes.
    const BuildOutcome partial =
        Build("Output: \"Setup.exe\"\n", "Error: disk full\n", Exited(1), "MZ");
    EXPECT_TRUE(partial.removed);
    EXPECT_FALSE(fs::exists(dir_.File("Setup.exe")));
    EXPECT_EQ(BuildStatusText(partial), "makensis failed with exit code 1: Error: disk full; the "
                                        "unfinished installer " +
                                            NativeSeparators(dir_.File("Setup.exe")) +
                                            " was removed");

    // It named the installer but never opened it: the earlier build's installer stays.
    dir_.Write("Setup.exe", WindowsProgramStart());
    fs::last_write_time(dir_.File("Setup.exe"),
                        fs::file_time_type::clock::now() - std::chrono::hours(1));
    const BuildOutcome untouched =
        Build("Output: \"Setup.exe\"\n", "Can't open output file\n", Exited(1));
    EXPECT_FALSE(untouched.removed);
    EXPECT_TRUE(fs::exists(dir_.File("Setup.exe")));

    // Nor does a success that did not write it make the earlier one this build's.
    const BuildOutcome stale = Build("Output: \"Setup.exe\"\n", "", Exited(0));
    EXPECT_EQ(stale.result, BuildOutcome::Result::InstallerNotWritten);
    EXPECT_FALSE(stale.removed);
    EXPECT_TRUE(fs::exists(dir_.File("Setup.exe")));
}

TEST(BuildPipeline, TheBuildStartsWhenItsScriptWasWrittenAtTheEarliest) {
    TempDir dir;
    const std::string script = dir.Write("setup.nsi", "OutFile \"Setup.exe\"\r\n");
    const std::string installer = dir.Write("Setup.exe", WindowsProgramStart());
    // Written just before the script, as the end of an earlier build would be.
    const auto scriptWritten = fs::last_write_time(script);
    fs::last_write_time(installer, scriptWritten - std::chrono::milliseconds(1));
    BuildPipeline build("/opt/nsis", script);
    build.Started();
    build.Output(OutputChannel::Standard, "Output: \"Setup.exe\"\n");
    EXPECT_EQ(build.Finish(Exited(0)).result, BuildOutcome::Result::InstallerNotWritten);
    EXPECT_EQ(CheckInstaller(installer, scriptWritten), InstallerState::NotWritten);
    EXPECT_EQ(CheckInstaller(installer, scriptWritten - std::chrono::seconds(1)),
              InstallerState::Written);
    EXPECT_EQ(CheckInstaller(dir.File("none.exe"), scriptWritten), InstallerState::Missing);
    EXPECT_EQ(CheckInstaller(dir.Path(), scriptWritten), InstallerState::Missing); // a folder
}

} // namespace
} // namespace quarix::testing

namespace quarix::testing {
namespace {

// A signer whose signing program is not there: the pipeline must treat the failed signing
// as a failed build. It records which files it was asked to sign.
class MissingToolSigner : public CodeSigner {
public:
    explicit MissingToolSigner(std::string tool) : tool_(std::move(tool)) {}
    ProgramCall SignInPlace(const std::string& path) const override {
        signed_.push_back(path);
        return {tool_, {path}, {}};
    }
    std::vector<std::string> MakensisArguments() const override { return {"-X!sign it"}; }

    mutable std::vector<std::string> signed_;

private:
    std::string tool_;
};

TEST(BuildPipelineSigning, TheSignersArgumentsComeBeforeTheScript) {
    const MissingToolSigner signer("/nonexistent");
    const BuildPipeline build("/opt/nsis", "/work/setup.nsi", &signer);
    EXPECT_EQ(build.Call().arguments, (std::vector<std::string>{"-X!sign it", "/work/setup.nsi"}));
}

TEST(BuildPipelineSigning, AFailedSigningRemovesTheInstaller) {
    TempDir dir;
    const std::string script = dir.Write("setup.nsi", "OutFile \"Setup.exe\"\r\n");
    const MissingToolSigner signer(dir.File("no-signer"));
    BuildPipeline build("/opt/nsis", script, &signer);
    build.Started();
    build.Output(OutputChannel::Standard, "Output: \"Setup.exe\"\n");
    dir.Write("Setup.exe", WindowsProgramStart());

    const BuildOutcome outcome = build.Finish(Exited(0));

    const std::string installer = NativeSeparators(dir.File("Setup.exe"));
    EXPECT_EQ(signer.signed_, std::vector<std::string>{installer});
    EXPECT_EQ(outcome.result, BuildOutcome::Result::SigningFailed);
    EXPECT_FALSE(outcome.isSigned);
    EXPECT_TRUE(outcome.removed);
    EXPECT_FALSE(fs::exists(dir.File("Setup.exe")));
    const std::string status = BuildStatusText(outcome);
    EXPECT_TRUE(status.starts_with("Signing the installer failed: ")) << status;
    EXPECT_TRUE(status.ends_with("; the unfinished installer " + installer + " was removed."))
        << status;
}

TEST(BuildPipelineSigning, OnlyABuildThatSucceededIsSigned) {
    TempDir dir;
    const std::string script = dir.Write("setup.nsi", "OutFile \"Setup.exe\"\r\n");
    const MissingToolSigner signer(dir.File("no-signer"));
    BuildPipeline build("/opt/nsis", script, &signer);
    build.Started();
    build.Output(OutputChannel::Standard, "Output: \"Setup.exe\"\n");
    dir.Write("Setup.exe", WindowsProgramStart());

    const BuildOutcome outcome = build.Finish(Exited(1));

    EXPECT_TRUE(signer.signed_.empty());
    EXPECT_EQ(outcome.result, BuildOutcome::Result::Failed);
}

} // namespace
} // namespace quarix::testing
