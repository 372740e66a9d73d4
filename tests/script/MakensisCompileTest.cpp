// Compiles generated scripts with the real NSIS compiler. The scripts name real files
// in a temporary folder by their Linux paths and use the shipped graphics.ini.

#include "model/AddFolder.h"
#include "model/SetupLabels.h"
#include "platform/FileIo.h"
#include "platform/NsisLocation.h"
#include "tests/script/GeneratorFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#ifndef _WIN32
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

namespace quarix::testing {
namespace {

struct RunResult {
    int exitCode = -1;
    std::string output; // standard output and standard error together
};

#ifndef _WIN32
// Runs the program with the arguments, no shell in between.
RunResult RunProgram(const std::string& program, std::vector<std::string> args) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);

    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int spawned =
        ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);

    RunResult result;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
        result.output.append(buffer, static_cast<size_t>(n));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    if (spawned == 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
        result.exitCode = WEXITSTATUS(status);
    }
    return result;
}
#endif

// Unused where makensis is not run (the Windows build).
[[maybe_unused]] std::vector<std::string> WarningLines(const std::string& output) {
    std::vector<std::string> found;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        std::string lower = line;
        for (char& c : lower) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        if (lower.find("warning") != std::string::npos) {
            found.push_back(line);
        }
    }
    return found;
}

class MakensisCompileTest : public ::testing::Test {
protected:
    void SetUp() override {
#ifdef _WIN32
        GTEST_SKIP() << "makensis not found";
#else
        const std::string nsisDir = FindNsisDir();
        if (nsisDir.empty()) {
            GTEST_SKIP() << "makensis not found";
        }
        makensis_ = nsisDir + "/makensis";
#endif
    }

    // Writes a file with some bytes in the temporary folder, making its folders.
    std::string RealFile(const std::string& relativePath, std::string_view bytes = "data\n") {
        const std::string path = dir_.File(relativePath);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        dir_.Write(relativePath, bytes);
        return path;
    }

    // Generates the script into the folder, compiles it at -V2 and checks the run:
    // exit 0, no warning, and the installer named by OutFile beside the script.
    // programDir: where graphics.ini is read; the shipped one by default.
    void ExpectCompiles(const Project& project, const std::string& installerName,
                        const std::string& programDir = QUARIX_CONFIG_DIR) {
#ifndef _WIN32
        ScriptLines lines;
        CreateScript(project, StartupIn(programDir), lines);
        const std::string script = RealFile("script folder/setup.nsi");
        lines.WriteToFile(script);

        const RunResult run = RunProgram(makensis_, {"-V2", script});
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(WarningLines(run.output), std::vector<std::string>{}) << run.output;
        EXPECT_TRUE(RegularFileExists(dir_.File("script folder/" + installerName)))
            << installerName << "\n"
            << run.output;
#else
        (void)project;
        (void)installerName;
        (void)programDir;
#endif
    }

    TempDir dir_;
    std::string makensis_;
};

TEST_F(MakensisCompileTest, WorkedExampleWithRealFiles) {
    const std::string exe = RealFile("build/demo.exe", std::string(4096, 'M'));
    const std::string readme = RealFile("build/readme.txt");
    ExpectCompiles(DemoProject({Row(exe, "yes", "yes"), Row(readme, "no", "yes")}),
                   "Demo v1.2 Setup.exe");
}

TEST_F(MakensisCompileTest, ActiveLicensePageAndAnotherTheme) {
    Project project = DemoProject({Row(RealFile("build/demo.exe"), "yes", "no")});
    project.setup.Write("Installation License", RealFile("docs/license.txt", "Terms.\n"));
    project.setup.Write("Installation Graphics", "orange");
    project.setup.Write("Application Website", "https://example.org/");
    project.setup.Write("Application Version", "2.5.1.7");
    ExpectCompiles(project, "Demo 2.5.1.7 Setup.exe");
}

TEST_F(MakensisCompileTest, NoShortcutRows) {
    ExpectCompiles(DemoProject({Row(RealFile("build/data.bin"), "no", "yes"),
                                Row(RealFile("build/app.ini"), "no", "no")}),
                   "Demo v1.2 Setup.exe");
}

TEST_F(MakensisCompileTest, BlanksInNamesAndPaths) {
    Project project = DemoProject({
        Row(RealFile("my build/sub dir/my program.exe"), "yes", "yes"),
        Row(RealFile("my build/read me.txt"), "yes", "no"),
        Row(RealFile("my build/sub dir/plain data.dat"), "no", "yes"),
    });
    project.setup.Write("Application Name", "My Demo App");
    project.setup.Write("Application Publisher", "Example Soft Ltd");
    // A blank inside a version part would reach the unquoted VERSION_MINOR define and
    // stop the compiler; the version stays plain here.
    project.setup.Write("Application Version", "1.0");
    project.setup.Write("Installation License", RealFile("my docs/the license.txt", "Terms.\n"));
    project.setup.Write("Installation Path", "$PROGRAMFILES\\Example Soft Ltd\\My Demo App");
    ExpectCompiles(project, "My Demo App 1.0 Setup.exe");
}

// A tree as a Qt program ships it, added as a folder, in the publisher's folder under
// Program Files; names with blanks, dollars and letters beyond ASCII; an icon in a folder
// named like an installer, whose uninstall icon lies beside it.
TEST_F(MakensisCompileTest, TreeWithDollarsThePublisherFolderAndAnIconFolder) {
    for (const char* name : {"dist/demo.exe", "dist/Qt6Core.dll", "dist/price $5.txt",
                             "dist/platforms/qwindows.dll", "dist/styles/qmodernwindowsstyle.dll",
                             "dist/a/b/c/deep file.dat", "dist/translations/\xc3\xa9t\xc3\xa9.qm",
                             "dist/$data/cost $1.dat", "dist/config/app.ini"}) {
        RealFile(name);
    }
    Project project = DemoProject();
    const AddFolderResult added = AddFolderToList(project.files, dir_.File("dist"));
    ASSERT_EQ(added.added, 9u);
    project.setup.Write("Installation Path", std::string(kPublisherInstallPath));
    project.setup.Write("Installation Graphics", "art");

    const std::string icons = "/usr/share/nsis/Contrib/Graphics/Icons/";
    RealFile("installer-art/app-install.ico", ReadBytes(icons + "modern-install.ico"));
    RealFile("installer-art/app-uninstall.ico", ReadBytes(icons + "modern-uninstall.ico"));
    dir_.Write("graphics.ini", "[art]\nwizard=${NSISDIR}\\Contrib\\Graphics\\Wizard\\win.bmp\n"
                               "header=${NSISDIR}\\Contrib\\Graphics\\Header\\win.bmp\nicon=" +
                                   dir_.File("installer-art/app-install.ico") + "\n");
    ExpectCompiles(project, "Demo v1.2 Setup.exe", dir_.Path());
}

#ifndef _WIN32
// The PE optional header's magic: 0x10b for a 32-bit program, 0x20b for a 64-bit one.
unsigned PeMagic(const std::string& program) {
    const std::string bytes = ReadBytes(program);
    if (bytes.size() < 0x40) {
        return 0;
    }
    const auto byteAt = [&bytes](size_t at) {
        return at < bytes.size() ? static_cast<unsigned>(static_cast<unsigned char>(bytes[at]))
                                 : 0u;
    };
    const size_t pe = byteAt(0x3c) | byteAt(0x3d) << 8 | byteAt(0x3e) << 16 | byteAt(0x3f) << 24;
    return byteAt(pe + 24) | byteAt(pe + 25) << 8;
}
#endif

// Each choice of the installer's kind compiles without a warning; the 64-bit installer is
// a 64-bit program whatever target makensis would take by default.
TEST_F(MakensisCompileTest, EveryInstallerKindCompiles) {
    const std::string program = RealFile("dist/bin/demo.exe", std::string(4096, 'M'));
    const std::string readme = RealFile("dist/readme.txt");
    const std::vector<std::vector<std::pair<std::string_view, std::string_view>>> kinds = {
        {{kArchitectureLabel, k64BitValue}},
        {{kInstallForLabel, kCurrentUserValue}},
        {{kInstallForLabel, kAskValue}},
        {{kArchitectureLabel, k64BitValue}, {kInstallForLabel, kAskValue}},
        {{kMainProgramLabel, "bin\\demo.exe"},
         {kDesktopShortcutLabel, "yes"},
         {kRunAfterInstallLabel, "yes"}},
        {{kCompressionLabel, kLzmaValue}},
        {{kArchitectureLabel, k64BitValue},
         {kInstallForLabel, kCurrentUserValue},
         {kMainProgramLabel, "bin\\demo.exe"},
         {kDesktopShortcutLabel, "yes"},
         {kRunAfterInstallLabel, "yes"},
         {kCompressionLabel, kLzmaValue}},
    };
    for (const auto& rows : kinds) {
        Project project =
            DemoProject({Row(program, "yes", "yes", "bin"), Row(readme, "yes", "yes")});
        bool is64Bit = false;
        for (const auto& [label, value] : rows) {
            project.setup.Write(label, value);
            is64Bit = is64Bit || value == k64BitValue;
        }
        ExpectCompiles(project, "Demo v1.2 Setup.exe");
#ifndef _WIN32
        EXPECT_EQ(PeMagic(dir_.File("script folder/Demo v1.2 Setup.exe")),
                  is64Bit ? 0x20bu : 0x10bu)
            << rows.front().first << " = " << rows.front().second;
#endif
    }
}

// Installers in several languages, or in one that is not English, compile without a
// warning for every kind: each text of the installer's own is defined in every language
// and used, and the language dialog's registry root is the installer's.
TEST_F(MakensisCompileTest, InstallersInSeveralLanguagesCompile) {
    const std::string program = RealFile("dist/bin/demo.exe", std::string(4096, 'M'));
    const std::string readme = RealFile("dist/readme.txt");
    const std::vector<std::vector<std::pair<std::string_view, std::string_view>>> cases = {
        {{kLanguagesLabel, "German, English"},
         {kMainProgramLabel, "bin\\demo.exe"},
         {kRunAfterInstallLabel, "yes"}},
        {{kLanguagesLabel, "English, German, French, Swedish"},
         {kArchitectureLabel, k64BitValue},
         {kInstallForLabel, kAskValue}},
        {{kLanguagesLabel, "German"}, {kInstallForLabel, kCurrentUserValue}},
        {{kLanguagesLabel, "Spanish, Italian, Dutch, PortugueseBR, SimpChinese"},
         {kArchitectureLabel, k64BitValue},
         {kInstallForLabel, kCurrentUserValue},
         {kMainProgramLabel, "bin\\demo.exe"},
         {kRunAfterInstallLabel, "yes"},
         {kCompressionLabel, kLzmaValue}},
    };
    for (const auto& rows : cases) {
        Project project =
            DemoProject({Row(program, "yes", "yes", "bin"), Row(readme, "yes", "yes")});
        for (const auto& [label, value] : rows) {
            project.setup.Write(label, value);
        }
        SCOPED_TRACE(rows.front().second);
        ExpectCompiles(project, "Demo v1.2 Setup.exe");
    }
}

} // namespace
} // namespace quarix::testing
