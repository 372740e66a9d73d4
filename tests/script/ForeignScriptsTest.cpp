#include "model/PathParts.h"
#include "model/Startup.h"
#include "model/Strings.h"
#include "script/Generator.h"
#include "script/Import.h"
#include "script/ScriptDamage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

// Scripts that Quarix did not write: the examples of Debian's nsis-doc package. Each one
// imports without failing, and the project it gives is written as a script that opens
// again to the same project (only a listed Uninstall.exe meets the uninstaller's lines).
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

// The first word of the line, as makensis splits commands.
std::string FirstWord(const std::string& line) {
    const std::string trimmed = Strings::Trim(line);
    return trimmed.substr(0, trimmed.find_first_of(" \t"));
}

// The File commands that install files: those of the installer's sections, and those
// outside any section or function (in macros that sections use). A File line of a
// function (such as .onInit unpacking a splash picture to $PLUGINSDIR) installs nothing.
size_t CountFileLines(const ScriptLines& lines) {
    size_t count = 0;
    bool installs = true;
    for (const std::string& line : lines.Elements()) {
        const std::string word = FirstWord(line);
        if (word == "Section") {
            const std::string name = Strings::ValueAfterKeyword(line, "Section");
            installs = name.find("un.") == std::string::npos && name != "Uninstall";
        } else if (word == "Function") {
            installs = false;
        } else if (word == "SectionEnd" || word == "FunctionEnd") {
            installs = true;
        } else if (word == "File" && installs) {
            ++count;
        }
    }
    return count;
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
        ASSERT_NO_THROW(AnalyzeScript(lines, startup, project)) << path;
        EXPECT_EQ(project.files.size(), CountFileLines(lines)) << path;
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
