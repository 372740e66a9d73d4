// The table of setup rows against the script layout and the import: every row the script
// carries comes back, every define the script writes is known, and no fixed line of the
// script becomes a row.
#include "model/SetupRowTable.h"
#include "model/ClearAll.h"
#include "model/Startup.h"
#include "model/Strings.h"
#include "script/Generator.h"
#include "script/Import.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace quarix {
namespace {

using testing::TempDir;
using Lines = std::vector<std::string>;

StartupData ShippedStartup() {
    return LoadStartupData(std::string(QUARIX_CONFIG_DIR) + "/quarix", "");
}

// The shipped configuration with rows added to fields.ini.
StartupData StartupWithAddedRows(const TempDir& dir, const std::string& addedRows) {
    std::filesystem::copy_file(std::string(QUARIX_CONFIG_DIR) + "/graphics.ini",
                               dir.File("graphics.ini"));
    dir.Write("fields.ini", testing::ReadBytes(std::string(QUARIX_CONFIG_DIR) + "/fields.ini") +
                                "\n" + addedRows);
    return LoadStartupData(dir.File("quarix"), "");
}

Lines Script(const Project& project, const StartupData& startup) {
    ScriptLines lines;
    CreateScript(project, startup, lines);
    return lines.Elements();
}

Project Reopened(const Lines& script, const StartupData& startup) {
    ScriptLines lines;
    for (const std::string& line : script) {
        lines.Append(line);
    }
    Project project;
    AnalyzeScript(lines, startup, project);
    return project;
}

// The name of a "!define NAME ..." line, or empty text.
std::string DefinedName(const std::string& line) {
    if (!Strings::StartsWithKeyword(line, "!define")) {
        return {};
    }
    const std::string rest = Strings::ValueAfterKeyword(line, "!define");
    return rest.substr(0, rest.find(' '));
}

void ExpectSameSetup(const SetupRows& actual, const SetupRows& expected) {
    ASSERT_EQ(actual.Count(), expected.Count());
    for (size_t i = 0; i < expected.Count(); ++i) {
        EXPECT_EQ(actual.LabelAt(i), expected.LabelAt(i));
        EXPECT_EQ(actual.ValueAt(i), expected.ValueAt(i)) << expected.LabelAt(i);
        EXPECT_EQ(actual.AidAt(i).kind, expected.AidAt(i).kind) << expected.LabelAt(i);
        EXPECT_EQ(actual.AidAt(i).choices, expected.AidAt(i).choices) << expected.LabelAt(i);
        EXPECT_EQ(actual.AidAt(i).strict, expected.AidAt(i).strict) << expected.LabelAt(i);
    }
}

TEST(SetupRowTable, EveryKnownRowHasItsDefineLineAndEveryDefineOfTheScriptIsKnown) {
    // The rows of the installer's kind are written only when they leave their default, so
    // every row holds a value that is no row's default.
    Project project;
    for (const SetupRowDefinition& row : kSetupRowTable) {
        project.setup.Write(row.label, "x");
    }
    const Lines script = Script(project, ShippedStartup());
    for (const SetupRowDefinition& row : kSetupRowTable) {
        ASSERT_TRUE(row.carriedByScript) << row.define;
        const std::string line = "  !define " + std::string(row.define) + " \"x\"";
        EXPECT_EQ(std::count(script.begin(), script.end(), line), 1) << line;
        for (const std::string_view command : row.alsoCommands) {
            EXPECT_TRUE(std::any_of(script.begin(), script.end(), [&](const std::string& l) {
                return Strings::StartsWithKeyword(l, std::string(command) + " ");
            })) << command;
        }
    }
    // A key of fields.ini may name none of the script's other defines: start-up refuses
    // those it knows of, so it must know every one the layout writes.
    for (const std::string& line : script) {
        const std::string name = DefinedName(line);
        if (name.empty() || SetupRowOfDefine(name) != nullptr) {
            continue;
        }
        StartupData startup;
        startup.FieldKeys = {name};
        startup.FieldLabels.Write(name, "Some Row");
        EXPECT_NE(FieldKeysProblem(startup), "") << name;
    }
}

// The script of the reset project, without the lines that carry the rows' values, holds
// only fixed lines: read back, they must give exactly the reset project, so no fixed
// line can ever become a file row or change a setup row.
TEST(SetupRowTable, EveryFixedLineOfTheEmptyScriptImportsToTheResetProject) {
    const StartupData startup = ShippedStartup();
    Project reset;
    ClearAll(reset, startup);
    Lines fixedLines;
    for (const std::string& line : Script(reset, startup)) {
        if (SetupRowOfDefine(DefinedName(line)) == nullptr) {
            fixedLines.push_back(line);
        }
    }
    ASSERT_GT(fixedLines.size(), 100u);

    const Project reopened = Reopened(fixedLines, startup);
    EXPECT_TRUE(reopened.files.empty());
    ExpectSameSetup(reopened.setup, reset.setup);

    // The same fixed lines around the rows of a project leave their flags alone: the
    // uninstaller's own lines name Uninstall.exe only.
    Project withRows = reset;
    withRows.files = {FileEntry{"C:\\a.exe", "no", "no", ""}, FileEntry{"b.txt", "yes", "no", ""}};
    const Project rowsReopened = Reopened(Script(withRows, startup), startup);
    EXPECT_EQ(rowsReopened.files, withRows.files);
}

// A row that fields.ini adds is carried as a define of its key, after the known rows'
// defines, and comes back when the script is opened; before, the next save dropped it.
TEST(SetupRowTable, ARowAddedInFieldsIniIsCarriedAndReadBack) {
    TempDir dir;
    const StartupData startup =
        StartupWithAddedRows(dir, "SUPPORT_MAIL=Support Mail\nCHANNEL=Release Channel\n");
    Project project;
    ClearAll(project, startup);
    project.setup.Write("Application Name", "Demo");
    project.setup.Write("Support Mail", "help@example.com");
    project.setup.Write("Release Channel", "beta \"2\"");

    const Lines script = Script(project, startup);
    const auto graphics = std::find_if(script.begin(), script.end(), [](const std::string& l) {
        return DefinedName(l) == "INSTALL_GRAPHICS";
    });
    ASSERT_NE(graphics, script.end());
    EXPECT_EQ(*(graphics + 1), "  !define SUPPORT_MAIL \"help@example.com\"");
    EXPECT_EQ(*(graphics + 2), "  !define CHANNEL \"beta \"2\"\"");
    EXPECT_EQ(*(graphics + 3), "") << "then the script goes on as without added rows";

    const Project reopened = Reopened(script, startup);
    EXPECT_EQ(reopened.setup.Read("Support Mail"), "help@example.com");
    EXPECT_EQ(reopened.setup.Read("Release Channel"), "beta \"2\"");
    EXPECT_EQ(reopened.setup.Read("Application Name"), "Demo");
}

// Without fields.ini the reset still makes the installation rows; the script carries
// them, so they come back too.
TEST(SetupRowTable, KnownRowsComeBackWithoutFieldsIni) {
    const StartupData startup; // no fields.ini
    Project project;
    ClearAll(project, startup);
    project.setup.Write("Installation Path", "C:\\Tools\\Demo");
    project.setup.Write("Installation License", "license.txt");
    project.setup.Write("Installation Graphics", "win");

    const Project reopened = Reopened(Script(project, startup), startup);
    ExpectSameSetup(reopened.setup, project.setup);
    EXPECT_EQ(reopened.setup.IndexOf("Application Name"), -1) << "no row is made";
}

} // namespace
} // namespace quarix
