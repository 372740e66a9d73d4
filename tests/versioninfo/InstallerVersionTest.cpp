// The version block makensis writes into an installer built from a generated script,
// read back with the reader: the worked example gives "Demo Installer" by "Example
// Soft", version 1.2.0.0.

#include "model/ClearAll.h"
#include "model/Startup.h"
#include "platform/NsisLocation.h"
#include "script/Generator.h"
#include "tests/support/TempDir.h"
#include "versioninfo/FileVersionInfo.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
extern char** environ;
#endif

namespace quarix {
namespace {

#ifndef _WIN32
// Runs the program with its arguments, no shell in between, with its output and
// errors going to the given file. Gives the exit code, or -1.
int RunProgram(std::vector<std::string> arguments, const std::string& logPath) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}
#endif

TEST(InstallerVersionTest, WorkedExampleInstallerCarriesTheProjectsVersionInformation) {
#ifdef _WIN32
    GTEST_SKIP() << "makensis is run from the POSIX test build only";
#else
    const std::string nsisDir = FindNsisDir();
    if (nsisDir.empty()) {
        GTEST_SKIP() << "makensis not found";
    }
    const testing::TempDir dir;
    const StartupData startup =
        LoadStartupData(std::string(QUARIX_CONFIG_DIR) + "/quarix", nsisDir);
    Project project;
    ClearAll(project, startup);
    project.setup.Write("Application Name", "Demo");
    project.setup.Write("Application Version", "v1.2");
    project.setup.Write("Application Publisher", "Example Soft");
    project.setup.Write("Application Website", "");
    project.files = {
        FileEntry{dir.Write("demo.exe", std::string(2048, 'M')), "yes", "yes"},
        FileEntry{dir.Write("readme.txt", "Read me.\r\n"), "no", "yes"},
    };

    ScriptLines lines;
    CreateScript(project, startup, lines);
    const std::string script = dir.File("demo.nsi");
    lines.WriteToFile(script);
    const std::string log = dir.File("makensis.log");
    ASSERT_EQ(RunProgram({nsisDir + "/makensis", "-V2", script}, log), 0)
        << testing::ReadBytes(log);

    const FileVersionInfo installer(dir.File("Demo v1.2 Setup.exe"));
    EXPECT_EQ(installer.FileDescription, "Demo Installer");
    EXPECT_EQ(installer.CompanyName, "Example Soft");
    EXPECT_EQ(installer.FixedVersionText(), "1.2.0.0");
    EXPECT_EQ(installer.FileVersion, "v1.2");
    EXPECT_EQ(installer.LanguageName, "English (United States)");
#endif
}

} // namespace
} // namespace quarix
