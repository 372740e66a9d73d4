// The examples that ship with NSIS (Debian's nsis-doc), opened as scripts of another maker
// and saved again: the real makensis compiles every script Quarix writes of them, and
// the installer holds exactly the files of the rows.
#include "model/Startup.h"
#include "platform/NsisLocation.h"
#include "script/Generator.h"
#include "script/HandEdits.h"
#include "tests/e2e/RunProgram.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace quarix::testing {
namespace {

namespace fs = std::filesystem;

const char* const kExamplesDir = "/usr/share/doc/nsis/Examples";

size_t InstalledFileCount(const std::string& listing) {
    size_t count = 0;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        count += line.starts_with("File: \"") ? 1 : 0;
    }
    return count;
}

// Where makensis finds a row's file: relative paths from the script's folder, "\\" read
// as a separator.
fs::path FileOfRow(const std::string& scriptFolder, std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    const fs::path file(path);
    return (file.is_absolute() ? file : fs::path(scriptFolder) / file).lexically_normal();
}

TEST(ForeignExamplesMakensisTest, EveryNsisExampleSavedByQuarixCompiles) {
    const std::string nsisDir = FindNsisDir();
    if (!fs::is_directory(kExamplesDir) || nsisDir.empty()) {
        GTEST_SKIP() << "needs nsis-doc's examples (" << kExamplesDir << ") and makensis";
    }
    // A copy, so that what the examples' File lines name beside them is found, and the
    // installers are written somewhere of the test's own.
    const TempDir dir;
    const fs::path root = fs::path(dir.Path()) / "nsis" / "Examples";
    fs::create_directories(root);
    fs::copy(kExamplesDir, root, fs::copy_options::recursive);
    const StartupData startup = LoadStartupData(std::string(QUARIX_CONFIG_DIR) + "/quarix", "");

    std::vector<fs::path> scripts;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file() && entry.path().extension() == ".nsi") {
            scripts.push_back(entry.path());
        }
    }
    std::sort(scripts.begin(), scripts.end());
    ASSERT_FALSE(scripts.empty());

    size_t rowsSeen = 0;
    for (const fs::path& path : scripts) {
        SCOPED_TRACE(path.string());
        const std::string folder = path.parent_path().string();
        ScriptLines lines;
        lines.ReadFromFile(path.string());
        Project project;
        const OpenedScript opened = OpenScriptFile(lines, startup, folder, project);
        EXPECT_FALSE(opened.handEdits);

        // Files that some examples install from the NSIS source tree (..\Docs, ..\Bin)
        // are not in the package: the test gives them an empty stand-in inside the copy.
        for (const FileEntry& row : project.files) {
            const fs::path file = FileOfRow(folder, row.path);
            ASSERT_TRUE(file.string().starts_with(dir.Path() + "/")) << row.path;
            if (!fs::exists(file)) {
                fs::create_directories(file.parent_path());
                dir.Write(fs::relative(file, dir.Path()).string(), "");
            }
        }
        rowsSeen += project.files.size();

        const std::string saved =
            (path.parent_path() / ("quarix " + path.filename().string())).string();
        ScriptLines written;
        CreateScript(project, startup, written);
        written.WriteToFile(saved);

        const RunResult run = RunProgram(
            {"/bin/sh",
             {"-c", "cd \"$0\" && exec \"$@\"", folder, nsisDir + "/makensis", "-V4", saved},
             {}},
            {}, std::chrono::seconds(120));
        ASSERT_EQ(run.exitCode, 0)
            << run.output.substr(run.output.size() > 3000 ? run.output.size() - 3000 : 0);
        EXPECT_EQ(InstalledFileCount(run.output), project.files.size());

        // The saved script is Quarix's own: it opens again without a notice, to the rows.
        ScriptLines reread;
        reread.ReadFromFile(saved);
        Project reopened;
        EXPECT_FALSE(OpenScriptFile(reread, startup, folder, reopened).handEdits);
        EXPECT_EQ(reopened.files.size(), project.files.size());
        // Out of the way of the next example's wildcards.
        fs::remove(saved);
    }
    EXPECT_GT(rowsSeen, 0u);
}

} // namespace
} // namespace quarix::testing
