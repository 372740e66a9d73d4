// What the installer of a build holds, read from the real makensis's -V4 listing of the
// copy the build compiles: exactly the files of the rows, each at its place with its
// overwrite mode, and the same as makensis makes of the saved script line by line.
// The folders hold files the rows do not list, list only some of a folder's files, and
// send one folder's files to several destinations.

#include "model/Startup.h"
#include "platform/NsisLocation.h"
#include "script/BuildPipeline.h"
#include "tests/e2e/RunProgram.h"
#include "tests/script/GeneratorFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <tuple>

namespace quarix::testing {
namespace {

namespace fs = std::filesystem;

// One installed file: where it goes, its name, and whether it replaces an existing copy.
using Installed = std::tuple<std::string, std::string, bool>;

// The files a -V4 listing installs, by the SetOutPath and SetOverwrite lines before them.
std::multiset<Installed> InstalledFiles(const std::string& listing) {
    std::multiset<Installed> installed;
    std::string folder;
    bool replacing = true;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("SetOutPath: \"")) {
            folder = line.substr(13, line.rfind('"') - 13);
        } else if (line.starts_with("SetOverwrite: ")) {
            replacing = line.substr(14) == "on";
        } else if (line.starts_with("File: \"")) {
            installed.emplace(folder, line.substr(7, line.find('"', 7) - 7), replacing);
        }
    }
    return installed;
}

class FoldedBuildMakensisTest : public ::testing::Test {
protected:
    void SetUp() override {
        nsisDir_ = FindNsisDir();
        if (nsisDir_.empty()) {
            GTEST_SKIP() << "makensis not found";
        }
        fs::create_directories(dir_.File("project"));
    }

    // A file below dist/, made on disk; listed as a row when `folder` is given.
    void OnDisk(const std::string& name) {
        fs::create_directories(fs::path(dir_.File("dist/" + name)).parent_path());
        dir_.Write("dist/" + name, "data " + name + "\n");
    }
    void Listed(const std::string& name, const std::string& folder) {
        OnDisk(name);
        project_.files.push_back(NewFileEntry(dir_.File("dist/" + name)));
        project_.files.back().folder = folder;
    }

    // Runs makensis at -V4 as the build calls it, from the script's folder.
    RunResult Compile(const ProgramCall& call) const {
        ProgramCall listed{
            "/bin/sh",
            {"-c", "cd \"$0\" && exec \"$@\"", dir_.File("project"), call.program, "-V4"},
            {}};
        listed.arguments.insert(listed.arguments.end(), call.arguments.begin(),
                                call.arguments.end());
        return RunProgram(listed, {}, std::chrono::seconds(120));
    }

    TempDir dir_;
    std::string nsisDir_;
    Project project_ = DemoProject();
};

TEST_F(FoldedBuildMakensisTest, TheInstallerHoldsExactlyTheRowsEachAtItsPlace) {
    // Rows removed: b.dll and c.dll are on disk, not listed.
    for (const char* name : {"app.exe", "a.dll", "d.dll", "e.dll", "readme.txt"}) {
        Listed(name, "");
    }
    OnDisk("b.dll");
    OnDisk("c.dll");
    // Kept at uninstall, so installed without replacing, among replaced files.
    Listed("settings.ini", "");
    Listed("f.dll", "");
    // A folder with a new file on disk and a subfolder the rows do not name.
    Listed("platforms/qwindows.dll", "platforms");
    Listed("platforms/qoffscreen.dll", "platforms");
    OnDisk("platforms/qnew.dll");
    OnDisk("platforms/deeper/x.dll");
    // One folder's files to two destinations.
    Listed("docs/one.html", "docs");
    Listed("docs/two.html", "help");
    Listed("docs/three.html", "docs");
    Listed("docs/four.html", "help\\en");
    Listed("docs/five.html", "help\\en");
    // Many unlisted files: the exclusions run on over several lines.
    for (int i = 0; i < 300; ++i) {
        const std::string name = "many/unlisted-file-number-" + std::to_string(i) + ".dat";
        if (i % 30 == 0) {
            Listed(name, "many");
        } else {
            OnDisk(name);
        }
    }

    const std::string script = dir_.File("project/setup.nsi");
    ScriptLines lines;
    CreateScript(project_, StartupIn(QUARIX_CONFIG_DIR), lines);
    lines.WriteToFile(script);

    std::multiset<Installed> expected;
    for (const FileEntry& row : project_.files) {
        expected.emplace(row.folder.empty() ? "$INSTDIR" : "$INSTDIR\\" + row.folder,
                         fs::path(row.path).filename().string(), row.IsUninstalled());
    }

    BuildPipeline build(nsisDir_, script);
    ASSERT_FALSE(build.CompiledScript().empty()) << "the build compiles the script itself";
    EXPECT_EQ(build.Call().arguments.front(), "-NOCD");
    const RunResult folded = Compile(build.Call());
    ASSERT_EQ(folded.exitCode, 0) << folded.output;
    EXPECT_EQ(InstalledFiles(folded.output), expected);
    EXPECT_TRUE(fs::exists(dir_.File("project/Demo v1.2 Setup.exe")));

    const RunResult lineByLine = Compile({nsisDir_ + "/makensis", {script}, {}});
    ASSERT_EQ(lineByLine.exitCode, 0) << lineByLine.output;
    EXPECT_EQ(InstalledFiles(lineByLine.output), expected);
}

TEST_F(FoldedBuildMakensisTest, AMakensisErrorNamesTheRowsLineAndTheCopyGoesAfterTheBuild) {
    Listed("a.txt", "");
    Listed("b.txt", "");
    Listed("c.txt", "");
    const std::string script = dir_.File("project/setup.nsi");
    ScriptLines lines;
    CreateScript(project_, StartupIn(QUARIX_CONFIG_DIR), lines);
    lines.WriteToFile(script);

    BuildPipeline build(nsisDir_, script);
    const std::string copy = build.CompiledScript();
    ASSERT_FALSE(copy.empty());
    // The line of the saved script that the folded wildcard stands on, and c.txt's line,
    // as makensis counts them.
    lines.ReadFromFile(script);
    size_t wildcardLine = 0;
    size_t cLine = 0;
    for (size_t i = 0; i < lines.Count(); ++i) {
        const std::string& line = lines.At(static_cast<long long>(i));
        if (line == "  File \"" + dir_.File("dist/a.txt") + "\"") {
            wildcardLine = i + 1;
        } else if (line == "  File \"" + dir_.File("dist/c.txt") + "\"") {
            cLine = i + 1;
        }
    }
    ASSERT_NE(wildcardLine, 0u);
    ASSERT_NE(cLine, 0u);
    // makensis fails to read a file of the folded line (it cannot as root, so its words
    // are given): the row named is c.txt's.
    build.Started();
    build.Output(OutputChannel::Error, "File: failed opening file \"" + dir_.File("dist/c.txt") +
                                           "\"\nError in script \"" + copy + "\" on line " +
                                           std::to_string(wildcardLine) +
                                           " -- aborting creation process\n");
    ProcessOutcome end;
    end.end = ProcessOutcome::End::Exited;
    end.exitCode = 1;
    const BuildOutcome outcome = build.Finish(end);
    EXPECT_EQ(outcome.errorLine, cLine);
    EXPECT_FALSE(fs::exists(copy));
}

} // namespace
} // namespace quarix::testing
