#include "model/PathParts.h"
#include "model/Startup.h"
#include "script/Generator.h"
#include "script/HandEdits.h"
#include "script/Import.h"
#include "script/ScriptDamage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

// Scripts that Quarix did not write: the examples of Debian's nsis-doc package. Each one
// imports without failing and without a broken row, and the project it gives is written
// as a script that opens again to the same project (only a listed Uninstall.exe meets the
// uninstaller's lines). ForeignExamplesMakensisTest compiles what Quarix writes of them.
namespace quarix {
namespace {

const char* const kExamplesDir = "/usr/share/doc/nsis/Examples";

std::vector<std::string> ExampleScripts() {
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kExamplesDir)) {
        if (entry.is_regular_file() && entry.path().extension() == ".nsi") {
            paths.push_back(entry.path().string());
        }
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

TEST(ForeignScripts, EveryNsisExampleImportsAndWritesAScriptThatOpensAgain) {
    if (!std::filesystem::is_directory(kExamplesDir)) {
        GTEST_SKIP() << "nsis-doc examples not found (" << kExamplesDir << ")";
    }
    const StartupData startup = LoadStartupData(std::string(QUARIX_CONFIG_DIR) + "/quarix", "");
    const std::vector<std::string> scripts = ExampleScripts();
    ASSERT_FALSE(scripts.empty()) << "no .nsi file under " << kExamplesDir;

    size_t rowsSeen = 0;
    for (const std::string& path : scripts) {
        ScriptLines lines;
        lines.ReadFromFile(path);
        ASSERT_GT(lines.Count(), 0u) << path;
        EXPECT_FALSE(IsCreatedByQuarix(lines)) << path;

        Project project;
        ASSERT_NO_THROW(OpenScriptFile(lines, startup, DirectoryPart(path), project)) << path;
        // Never a broken line: a row's path holds no option or quote of the line.
        for (const FileEntry& row : project.files) {
            EXPECT_FALSE(row.path.starts_with('/') || row.path.starts_with("\"/"))
                << path << ": " << row.path;
            EXPECT_EQ(row.path.find('"'), std::string::npos) << path << ": " << row.path;
        }
        rowsSeen += project.files.size();

        ScriptLines written;
        CreateScript(project, startup, written);
        ASSERT_GT(written.Count(), 0u) << path;
        EXPECT_TRUE(IsCreatedByQuarix(written)) << path;
        // Neither the example nor Quarix's own script of it reads as damaged.
        EXPECT_EQ(FindScriptDamage(lines), std::nullopt) << path;
        ScriptLines rereadLines;
        for (std::string& element : ScriptLines::SplitIntoElements(written.ToFileText())) {
            rereadLines.Append(std::move(element));
        }
        const std::optional<ScriptDamage> damage = FindScriptDamage(rereadLines);
        EXPECT_EQ(damage, std::nullopt) << path << ": " << ScriptDamageText(path, *damage);

        Project reopened;
        AnalyzeScript(ScriptLines(written), startup, reopened);
        ASSERT_EQ(reopened.files.size(), project.files.size()) << path;
        for (size_t row = 0; row < project.files.size(); ++row) {
            const FileEntry& before = project.files[row];
            const FileEntry& after = reopened.files[row];
            const bool uninstaller = FileNamePart(before.path) == "Uninstall.exe";
            EXPECT_EQ(after.path, before.path) << path;
            EXPECT_EQ(after.shortcut, uninstaller ? "yes" : before.shortcut) << path;
            EXPECT_EQ(after.uninstall, uninstaller ? "yes" : before.uninstall) << path;
        }
    }
    // The examples copy files, so the rule for File lines was really exercised.
    EXPECT_GT(rowsSeen, 0u);
}

} // namespace
} // namespace quarix
