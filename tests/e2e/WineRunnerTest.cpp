/*
 * Checks how wine is found on a colon-separated search list and how the call that starts an
 * installer is put together. Wine itself is never started: the program found is a stub script, and
 * the calls are only compared.
 */
#include "platform/WineRunner.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quarix::testing {
namespace {

using Arguments = std::vector<std::string>;

TEST(WineRunner, FindsWineOnlyAsAnExecutableOnTheSearchList) {
    TempDir dir;
    const std::string notExecutable = dir.File("plain");
    std::filesystem::create_directories(notExecutable);
    // A file of the right name without the execute bit. It comes first in the list below, so the
    // search has to pass over it and go on to bin.
    dir.Write("plain/wine", "");
    std::filesystem::create_directories(dir.File("bin"));
    const std::string wine = dir.WriteProgram("bin/wine", "#!/bin/sh\n");

    EXPECT_EQ(FindWine(notExecutable + ":" + dir.File("bin")), wine);
    EXPECT_EQ(FindWine(notExecutable), "");
    EXPECT_EQ(FindWine(""), "");
}

TEST(WineRunner, InstallerRunsQuietlyWithTheTargetLastOnlyWhenSilent) {
    const ProgramCall silent =
        InstallerCall("/usr/bin/wine", "/my dir/Setup 1.exe", InstallerMode::Silent, "C:\\Target");
    EXPECT_EQ(silent.program, "/usr/bin/wine");
    // NSIS reads everything after "/D=" as the folder: it must come last.
    EXPECT_EQ(silent.arguments, (Arguments{"/my dir/Setup 1.exe", "/S", "/D=C:\\Target"}));

    // Without a folder argument, neither "/S" nor "/D=" may appear, while the environment stays
    // the same as for a silent run.
    const ProgramCall interactive =
        InstallerCall("/usr/bin/wine", "/my dir/Setup 1.exe", InstallerMode::Interactive);
    EXPECT_EQ(interactive.arguments, (Arguments{"/my dir/Setup 1.exe"}));
    EXPECT_EQ(interactive.environment, silent.environment);
    EXPECT_EQ(silent.environment,
              (std::vector<std::pair<std::string, std::string>>{{"WINEDEBUG", "-all"}}));
}

} // namespace
} // namespace quarix::testing
