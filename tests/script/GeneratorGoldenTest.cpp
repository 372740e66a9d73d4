#include "model/ClearAll.h"
#include "model/Startup.h"
#include "script/HandEdits.h"
#include "script/Import.h"
#include "tests/script/GeneratorFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string_view>

namespace quarix::testing {
namespace {

std::string GoldenPath(const std::string& name) {
    return std::string(QUARIX_SOURCE_DIR) + "/tests/script/golden/" + name;
}

std::string Golden(const std::string& name) {
    return ReadBytes(GoldenPath(name));
}

// With QUARIX_UPDATE_GOLDEN=1 in the environment the script is written over the golden
// file instead (review the change with git diff); otherwise it must equal it byte for byte.
void ExpectGolden(const std::string& text, const std::string& name) {
    const char* update = std::getenv("QUARIX_UPDATE_GOLDEN");
    if (update != nullptr && std::string_view(update) == "1") {
        std::ofstream(GoldenPath(name), std::ios::binary | std::ios::trunc) << text;
    }
    EXPECT_EQ(text, Golden(name)) << name;
}

// The shipped configuration, as start-up reads it beside the program.
StartupData ShippedStartup() {
    return LoadStartupData(std::string(QUARIX_CONFIG_DIR) + "/quarix", "");
}

class GeneratorGoldenTest : public ::testing::Test {
protected:
    // A graphics.ini without the theme "nsis", so every picture falls back to nsis.bmp.
    GeneratorGoldenTest() {
        dir_.Write("graphics.ini", "[win]\r\nwizard=win.bmp\r\nicon=win-install.ico\r\n"
                                   "[art]\r\nicon=C:\\installer-art\\app-install.ico\r\n");
    }

    // An application tree as a Qt program ships it, in the publisher's folder, with a theme
    // whose icon lies in a folder named like an installer.
    Project TreeProject() const {
        Project project = DemoProject({
            Row("C:\\dist\\demo.exe", "yes", "yes"),
            Row("C:\\dist\\Qt6Core.dll", "no", "yes"),
            Row("C:\\dist\\price $5.txt", "yes", "yes"),
            Row("C:\\dist\\platforms\\qwindows.dll", "no", "yes", "platforms"),
            Row("C:\\dist\\styles\\qmodernwindowsstyle.dll", "no", "yes", "styles"),
            Row("C:\\dist\\tools\\bin\\helper.exe", "yes", "yes", "tools\\bin"),
            Row("C:\\dist\\tools\\bin\\helper.ini", "no", "no", "tools\\bin"),
            Row("C:\\dist\\$data\\cost $1.dat", "no", "yes", "$data"),
            Row("C:\\dist\\readme.txt", "yes", "no"),
        });
        project.setup.Write("Installation Path",
                            "$PROGRAMFILES\\${APPLICATION_PUBLISHER}\\${APPLICATION_NAME}");
        project.setup.Write("Installation Graphics", "art");
        return project;
    }

    Project WorkedExample() const {
        return DemoProject(
            {Row("C:\\Build\\demo.exe", "yes", "yes"), Row("C:\\Build\\readme.txt", "no", "yes")});
    }

    TempDir dir_;
};

TEST_F(GeneratorGoldenTest, WorkedExampleIsByteForByteTheGoldenScript) {
    ScriptLines lines;
    CreateScript(WorkedExample(), StartupIn(dir_.Path()), lines);

    ExpectGolden(lines.ToFileText(), "worked-example.nsi");
}

TEST_F(GeneratorGoldenTest, TreeProjectIsByteForByteTheGoldenScript) {
    ScriptLines lines;
    CreateScript(TreeProject(), StartupIn(dir_.Path()), lines);
    ExpectGolden(lines.ToFileText(), "tree-project.nsi");
}

// The tree added by Add folder: what each folder held then, a file the user left out
// (demo.pdb) and one whose row was removed (old.dll), and a folder whose rows are all gone.
// Recorded with its subfolders, that folder stays known as the tree's; a record of the
// earlier layout knows only the folders rows come from.
TEST_F(GeneratorGoldenTest, TheRecordOfFoldersAddedWholeIsKeptAndReadBackExactly) {
    // The fixture's graphics.ini, and the shipped fields.ini that names the rows to read.
    TempDir config;
    config.Write("graphics.ini", ReadBytes(dir_.File("graphics.ini")));
    config.Write("fields.ini", ReadBytes(std::string(QUARIX_CONFIG_DIR) + "/fields.ini"));
    const StartupData startup = LoadStartupData(config.File("quarix"), "");
    struct Case {
        const char* golden;
        bool withSubfolders;
    };
    for (const Case& c : {Case{"added-folders.nsi", false}, Case{"added-tree.nsi", true}}) {
        SCOPED_TRACE(c.golden);
        Project project = TreeProject();
        for (const FileEntry& file : project.files) {
            RecordFile(project.addedFolders, file.path);
        }
        RecordFile(project.addedFolders, "C:\\dist\\demo.pdb");
        RecordFile(project.addedFolders, "C:\\dist\\platforms\\old.dll");
        RecordFile(project.addedFolders, "C:\\dist\\gone\\a.txt");
        if (c.withSubfolders) {
            RecordTree(project.addedFolders, "C:\\dist");
        }
        ScriptLines lines;
        CreateScript(project, startup, lines);
        ExpectGolden(lines.ToFileText(), c.golden);

        // As Open reads it from the file; saved unchanged, it is the same file.
        lines.WriteToFile(dir_.File(c.golden));
        lines.ReadFromFile(dir_.File(c.golden));
        Project reopened;
        const std::optional<HandEdits> edits = OpenScript(lines, startup, reopened);
        EXPECT_FALSE(edits) << HandEditsText(c.golden, *edits);
        EXPECT_EQ(reopened.files, project.files);
        if (!c.withSubfolders) {
            project.addedFolders.erase("C:\\dist\\gone"); // no row to compare it with
        }
        EXPECT_EQ(reopened.addedFolders, project.addedFolders);
        ScriptLines saved;
        CreateScript(reopened, startup, saved);
        EXPECT_EQ(saved.ToFileText(), ReadBytes(dir_.File(c.golden)));

        // An edit of the record that Quarix would not write (a listed file named as left
        // out) is a hand edit.
        std::vector<std::string> edited = lines.Elements();
        for (std::string& line : edited) {
            if (line == "  ;Left out \"demo.pdb\"") {
                line = "  ;Left out \"demo.exe\"";
            }
        }
        ScriptLines editedLines;
        for (std::string& line : edited) {
            editedLines.Append(std::move(line));
        }
        EXPECT_TRUE(OpenScript(editedLines, startup, reopened).has_value());
    }
    // An earlier script has no record.
    ScriptLines earlier;
    earlier.ReadFromFile(GoldenPath("second-layout/tree-project.nsi"));
    Project reopened;
    EXPECT_TRUE(OpenScript(earlier, startup, reopened) == std::nullopt);
    EXPECT_TRUE(reopened.addedFolders.empty());
}

TEST_F(GeneratorGoldenTest, ResetProjectWithShippedConfigurationIsTheGoldenScript) {
    const StartupData startup = ShippedStartup();
    Project project;
    ClearAll(project, startup);

    ScriptLines lines;
    CreateScript(project, startup, lines);

    ExpectGolden(lines.ToFileText(), "empty-project.nsi");
}

TEST_F(GeneratorGoldenTest, SecondRunReplacesTheFirst) {
    ScriptLines lines;
    lines.Append("left over from an opened file");
    CreateScript(WorkedExample(), StartupIn(dir_.Path()), lines);
    CreateScript(WorkedExample(), StartupIn(dir_.Path()), lines);

    EXPECT_EQ(lines.ToFileText(), Golden("worked-example.nsi"));
}

// The script is the project file: written and opened again it gives the same project
// (values other than "(default)", which the script carries replaced).
TEST_F(GeneratorGoldenTest, SavedScriptOpensAsTheSameProject) {
    const StartupData startup = ShippedStartup();
    Project project;
    ClearAll(project, startup);
    const Project demo = WorkedExample();
    for (size_t i = 0; i < demo.setup.Count(); ++i) {
        project.setup.Write(demo.setup.LabelAt(i), demo.setup.ValueAt(i));
    }
    project.setup.Write("Installation Graphics", "orange");
    project.setup.Write("Installation Path", "C:\\Apps\\Demo");
    project.files = {Row("C:\\Build\\demo.exe", "yes", "yes"), Row("/home/u/a b.txt", "no", "yes"),
                     Row("C:\\Build\\app.ini", "no", "no"), Row("tool.exe", "yes", "no")};

    ScriptLines saved;
    CreateScript(project, startup, saved);
    saved.WriteToFile(dir_.File("demo.nsi"));
    ScriptLines opened;
    opened.ReadFromFile(dir_.File("demo.nsi"));
    Project reopened;
    AnalyzeScript(opened, startup, reopened);

    ASSERT_TRUE(IsCreatedByQuarix(opened));
    EXPECT_EQ(reopened.files, project.files);
    ASSERT_EQ(reopened.setup.Count(), project.setup.Count());
    for (size_t i = 0; i < project.setup.Count(); ++i) {
        EXPECT_EQ(reopened.setup.LabelAt(i), project.setup.LabelAt(i));
        EXPECT_EQ(reopened.setup.ValueAt(i), project.setup.ValueAt(i)) << project.setup.LabelAt(i);
    }
}

// Scripts that an earlier Quarix wrote, in the first layout, keep their golden files
// here, and open as the same project as the one the script of today is made from.
TEST_F(GeneratorGoldenTest, ScriptsOfTheFirstLayoutOpenAsTheSameProject) {
    const StartupData startup = ShippedStartup();
    for (const std::string name : {"empty-project.nsi", "worked-example.nsi", "tree-project.nsi"}) {
        SCOPED_TRACE(name);
        const auto open = [&](const std::string& path) {
            ScriptLines lines;
            lines.ReadFromFile(GoldenPath(path));
            Project project;
            AnalyzeScript(lines, startup, project);
            return project;
        };
        const Project earlier = open("first-layout/" + name);
        const Project today = open(name);
        EXPECT_EQ(earlier.files, today.files);
        ASSERT_EQ(earlier.setup.Count(), today.setup.Count());
        for (size_t i = 0; i < today.setup.Count(); ++i) {
            EXPECT_EQ(earlier.setup.LabelAt(i), today.setup.LabelAt(i));
            if (today.setup.LabelAt(i) == "Installer File") {
                // The earlier script keeps the installer name it had; a new one gets today's.
                EXPECT_EQ(earlier.setup.ValueAt(i),
                          "${APPLICATION_NAME}${APPLICATION_VERSION}.exe");
                EXPECT_EQ(today.setup.ValueAt(i), "(default)");
                continue;
            }
            EXPECT_EQ(earlier.setup.ValueAt(i), today.setup.ValueAt(i));
        }

        // Saved again, it still builds the installer under its earlier name, and says so.
        ScriptLines saved;
        CreateScript(earlier, startup, saved);
        std::string text;
        for (const std::string& line : saved.Elements()) {
            text += line + "\n";
        }
        EXPECT_NE(text.find("  !define INSTALLER_FILE \"${APPLICATION_NAME}${APPLICATION_VERSION}"
                            ".exe\"\n"),
                  std::string::npos);
        EXPECT_NE(text.find("  OutFile \"${INSTALLER_FILE}\""), std::string::npos);
        saved.WriteToFile(dir_.File(name));
        ScriptLines reopenedLines;
        reopenedLines.ReadFromFile(dir_.File(name));
        Project reopened;
        AnalyzeScript(reopenedLines, startup, reopened);
        EXPECT_EQ(reopened.setup.Read("Installer File"),
                  "${APPLICATION_NAME}${APPLICATION_VERSION}.exe");
    }
}

// Every script Quarix wrote, in today's layout or an earlier one, is its own text: it
// opens with no hand edit, with the configuration it was written with.
TEST_F(GeneratorGoldenTest, EveryGoldenScriptOpensWithoutHandEdits) {
    const StartupData shipped = ShippedStartup();
    // The fixture's graphics.ini, and the shipped fields.ini that names the rows to read.
    TempDir config;
    config.Write("graphics.ini", ReadBytes(dir_.File("graphics.ini")));
    config.Write("fields.ini", ReadBytes(std::string(QUARIX_CONFIG_DIR) + "/fields.ini"));
    const StartupData local = LoadStartupData(config.File("quarix"), "");
    for (const std::string layout : {"", "second-layout/", "first-layout/"}) {
        for (const auto& [name, startup] :
             {std::pair{"empty-project.nsi", &shipped}, std::pair{"worked-example.nsi", &local},
              std::pair{"tree-project.nsi", &local}}) {
            SCOPED_TRACE(layout + name);
            ScriptLines lines;
            lines.ReadFromFile(GoldenPath(layout + name));
            Project project;
            const std::optional<HandEdits> edits = OpenScript(lines, *startup, project);
            EXPECT_FALSE(edits) << HandEditsText(name, *edits);
        }
    }
}

} // namespace
} // namespace quarix::testing
