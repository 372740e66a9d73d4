#include "platform/ProcessRunner.h"

#include "tests/support/CapturedRun.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <signal.h>

namespace quarix {
namespace {

using testing::CapturedRun;
using testing::RunCaptured;
using testing::TempDir;

std::string ReadStat(const std::string& pid) {
    std::ifstream file("/proc/" + pid + "/stat");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(ProcessRunner, PassesEachArgumentWholeAndKeepsTheChannelsApart) {
    // Blanks, quotes and shell characters reach the program as they are: no shell reads them.
    const CapturedRun run = RunCaptured({"/bin/sh",
                                         {"-c", "printf '%s|' \"$@\"; echo oops >&2; exit 3", "sh",
                                          "two words", "\"quoted\"", "$HOME;rm -rf /", ""},
                                         {}});
    EXPECT_EQ(run.outcome.end, ProcessOutcome::End::Exited);
    EXPECT_EQ(run.outcome.exitCode, 3);
    EXPECT_FALSE(run.outcome.Succeeded());
    EXPECT_EQ(run.out, "two words|\"quoted\"|$HOME;rm -rf /||");
    EXPECT_EQ(run.err, "oops\n");
}

TEST(ProcessRunner, RunsInTheFolderWithTheExtraVariablesAndEmptyInput) {
    TempDir dir;
    const CapturedRun run = RunCaptured({"/bin/sh",
                                         {"-c", "pwd; echo \"$QUARIX_RUNNER_TEST\"; cat; echo end"},
                                         {{"QUARIX_RUNNER_TEST", "set for the child"}}},
                                        dir.Path());
    EXPECT_TRUE(run.outcome.Succeeded());
    EXPECT_EQ(run.out,
              std::filesystem::canonical(dir.Path()).string() + "\nset for the child\nend\n");
}

TEST(ProcessRunner, LargeOutputOnBothChannelsArrivesWhole) {
    // More than a pipe holds on each channel, so neither side may wait for the other.
    const CapturedRun run =
        RunCaptured({"/bin/sh",
                     {"-c", "i=0; while [ $i -lt 20000 ]; do echo line $i; echo err $i >&2; "
                            "i=$((i+1)); done"},
                     {}});
    EXPECT_TRUE(run.outcome.Succeeded());
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 20000);
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 20000);
    EXPECT_TRUE(run.out.ends_with("line 19999\n"));
}

TEST(ProcessRunner, AMissingProgramOrFolderIsToldApartFromAFailure) {
    TempDir dir;
    const CapturedRun missing = RunCaptured({dir.File("no-such-program"), {}, {}});
    EXPECT_EQ(missing.outcome.end, ProcessOutcome::End::NotStarted);
    EXPECT_TRUE(missing.outcome.programMissing);
    EXPECT_NE(missing.outcome.startError.find("no-such-program"), std::string::npos);

    const CapturedRun noFolder = RunCaptured({"/bin/true", {}, {}}, dir.File("missing-folder"));
    EXPECT_EQ(noFolder.outcome.end, ProcessOutcome::End::NotStarted);

    const CapturedRun notProgram = RunCaptured({dir.Write("plain.txt", "text"), {}, {}});
    EXPECT_EQ(notProgram.outcome.end, ProcessOutcome::End::NotStarted);
    EXPECT_FALSE(notProgram.outcome.programMissing);
}

TEST(ProcessRunner, AProgramEndedByASignalSaysWhich) {
    const CapturedRun run = RunCaptured({"/bin/sh", {"-c", "kill -TERM $$"}, {}});
    EXPECT_EQ(run.outcome.end, ProcessOutcome::End::Signalled);
    EXPECT_EQ(run.outcome.exitCode, 15);
}

TEST(ProcessRunner, AnEndingSignalToTheCallerEndsTheProgramAndAllItStarted) {
    // The program asks its caller, this test, to end: the caller passes the signal on to
    // the program's group (the child in the background dies with it), says so, and lives
    // on, its own handling as it was. An ignored signal (as under nohup) stays ignored.
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE("signal " + std::to_string(signal));
        const std::string number = std::to_string(signal);
        const CapturedRun run =
            RunCaptured({"/bin/sh",
                         {"-c", "trap 'echo passed on; exit 7' " + number +
                                    "\n/bin/sleep 30 & echo $! \nkill -" + number + " $PPID\nwait"},
                         {}});
        EXPECT_EQ(run.outcome.interruptedBy, signal);
        EXPECT_EQ(run.outcome.end, ProcessOutcome::End::Exited);
        EXPECT_EQ(run.outcome.exitCode, 7);
        const std::string sleeper = run.out.substr(0, run.out.find('\n'));
        EXPECT_EQ(run.out, sleeper + "\npassed on\n");
        // The sleeper got the signal too (SIGINT only with the kill after the grace, since a
        // shell's background job ignores it); it may take a moment to finish ending.
        const auto runs = [&sleeper] {
            const std::string stat = ReadStat(sleeper);
            return !stat.empty() && stat.find(") Z") == std::string::npos;
        };
        for (int i = 0; i < 250 && runs(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_FALSE(runs()) << ReadStat(sleeper);
        struct sigaction now {};
        ::sigaction(signal, nullptr, &now);
        EXPECT_EQ(now.sa_handler, SIG_DFL);
    }
}

} // namespace
} // namespace quarix
