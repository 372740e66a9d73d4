// Programs run with their output streamed on Windows: the arguments arrive whole through
// the one command line Windows passes, and both output channels and the exit code come
// back.
#include "platform/FileIo.h"
#include "platform/ProcessRunner.h"
#include "tests/platform/ArgumentRecorderWindows.h"
#include "tests/support/CapturedRun.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <windows.h>

namespace quarix {
namespace {

using testing::CapturedRun;
using testing::RunCaptured;
using testing::TempDir;

std::string CommandInterpreter() {
    std::string folder(MAX_PATH, '\0');
    // The call returns the length without the closing zero, so the resize cuts the buffer to the
    // path itself.
    folder.resize(::GetSystemDirectoryA(folder.data(), MAX_PATH));
    return folder + "\\cmd.exe";
}

TEST(ProcessRunnerWindows, EachArgumentArrivesWhole) {
    const TempDir dir;
    const std::string program = dir.Path() + "\\recorder.exe";
    // The recorder is run from a copy in the temporary folder because its record is read back from
    // the folder it runs in.
    std::filesystem::copy_file(testing::ArgumentRecorder(), NativePath(program));
    // These are the shapes that break when quoted badly: blanks, inner quotes, a backslash that
    // would meet a closing quote, an empty argument, and text that would turn into a separate
    // option if split.
    const std::vector<std::string> arguments{"C:\\My Projects\\setup.nsi", "a \"quoted\" word",
                                             "trailing\\", "", "/XOutFile evil.exe"};
    const CapturedRun run = RunCaptured({program, arguments, {}});
    ASSERT_EQ(run.outcome.end, ProcessOutcome::End::Exited) << run.outcome.startError;
    EXPECT_EQ(run.outcome.exitCode, 0);
    const std::vector<std::string> lines = testing::RecordedLines(dir.Path());
    // Five arguments make seven lines. Stopping on another count also protects the step past the
    // first two lines below.
    ASSERT_EQ(lines.size(), arguments.size() + 2) << "the command line, the program, each one";
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.end()), arguments);
}

TEST(ProcessRunnerWindows, BothChannelsTheExitCodeAndTheFolder) {
    const TempDir dir;
    // Each word is an argument without blanks, so cmd can see & and 1>&2 as operators. "cd" prints
    // the working folder, "echo" writes to the error channel, and "exit" sets the code.
    const CapturedRun run =
        RunCaptured({CommandInterpreter(),
                     {"/c", "cd", "&", "echo", "to", "err", "1>&2", "&", "exit", "5"},
                     {}},
                    dir.Path());
    ASSERT_EQ(run.outcome.end, ProcessOutcome::End::Exited) << run.outcome.startError;
    EXPECT_EQ(run.outcome.exitCode, 5);
    // Only the last part of the folder's path is looked for, so another spelling of the parts
    // above it does no harm.
    EXPECT_NE(run.out.find(std::filesystem::path(NativePath(dir.Path())).filename().string()),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.err.find("to err"), std::string::npos) << run.err;
}

TEST(ProcessRunnerWindows, AMissingProgramIsToldApart) {
    const TempDir dir;
    // The folder exists and only the program is absent, which pins the cause.
    const CapturedRun run = RunCaptured({dir.Path() + "\\no-such-program.exe", {}, {}});
    EXPECT_EQ(run.outcome.end, ProcessOutcome::End::NotStarted);
    EXPECT_TRUE(run.outcome.programMissing);
}

} // namespace
} // namespace quarix
