#include "script/HandEdits.h"
#include "model/Startup.h"
#include "model/Strings.h"
#include "script/Import.h"
#include "tests/script/GeneratorFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// A Quarix script compared with what Quarix writes for the project read from it: the
// lines edited by hand are found and told, however they were edited.
namespace quarix::testing {
namespace {

class HandEditsTest : public ::testing::Test {
protected:
    Project Demo() const {
        return DemoProject(
            {Row("C:\\Build\\demo.exe", "yes", "yes"), Row("C:\\Build\\readme.txt", "no", "yes")});
    }

    // The script as its file reads back: one element per line.
    std::vector<std::string> Written(const Project& project) const {
        ScriptLines lines;
        CreateScript(project, startup_, lines);
        return ScriptLines::SplitIntoElements(lines.ToFileText());
    }

    // Opens the lines as the window and the command line do.
    std::optional<HandEdits> Open(const std::vector<std::string>& text, Project& project) const {
        ScriptLines lines;
        for (const std::string& line : text) {
            lines.Append(line);
        }
        return OpenScript(lines, startup_, project);
    }

    std::optional<HandEdits> Open(const std::vector<std::string>& text) const {
        Project project;
        return Open(text, project);
    }

    // The shipped fields.ini, which names the rows the import reads.
    HandEditsTest() {
        dir_.Write("fields.ini", ReadBytes(std::string(QUARIX_CONFIG_DIR) + "/fields.ini"));
        startup_ = LoadStartupData(dir_.File("quarix"), "");
    }

    TempDir dir_;
    StartupData startup_;
};

size_t IndexOf(const std::vector<std::string>& lines, std::string_view line) {
    const auto at = std::find(lines.begin(), lines.end(), line);
    EXPECT_NE(at, lines.end()) << line;
    return static_cast<size_t>(at - lines.begin());
}

TEST_F(HandEditsTest, ScriptAsQuarixWritesItHasNone) {
    EXPECT_FALSE(Open(Written(Demo())));
}

// A value edited in its define is read, and kept by the next save; only the line Quarix
// makes of it elsewhere, still with the old value, is told.
TEST_F(HandEditsTest, ValueEditedInItsDefineIsReadAndOnlyItsStaleCopyIsTold) {
    std::vector<std::string> lines = Written(Demo());
    lines[IndexOf(lines, "  !define APPLICATION_NAME \"Demo\"")] =
        "  !define APPLICATION_NAME \"Renamed\"";
    Project project;
    const std::optional<HandEdits> edits = Open(lines, project);
    EXPECT_EQ(project.setup.Read("Application Name"), "Renamed");
    ASSERT_TRUE(edits);
    EXPECT_EQ(edits->unwrittenCount, 1u);
    EXPECT_EQ(edits->firstLine, 2u);
    EXPECT_EQ(edits->firstLines, std::vector<std::string>{";Demo v1.2"});
}

struct EditCase {
    const char* name;
    // Edits the lines; returns the 0-based index of the first line it changed.
    std::function<size_t(std::vector<std::string>&)> edit;
    size_t unwritten;
    size_t missing;
    std::string firstShown;
};

TEST_F(HandEditsTest, EachKindOfHandEditIsFoundWithItsLines) {
    const auto insertAfter = [](std::string anchor, std::vector<std::string> added) {
        return [anchor, added](std::vector<std::string>& lines) {
            const size_t at = IndexOf(lines, anchor) + 1;
            lines.insert(lines.begin() + static_cast<long>(at), added.begin(), added.end());
            return at;
        };
    };
    const auto replace = [](std::string line, std::string with) {
        return [line, with](std::vector<std::string>& lines) {
            const size_t at = IndexOf(lines, line);
            lines[at] = with;
            return at;
        };
    };
    const std::vector<EditCase> cases = {
        {"added line",
         insertAfter("  WriteUninstaller \"Uninstall.exe\"",
                     {"  WriteRegStr HKCU \"Software\\Hand\" \"Edited\" \"yes\""}),
         1, 0, "WriteRegStr HKCU \"Software\\Hand\" \"Edited\" \"yes\""},
        {"added include", insertAfter("  !include \"MUI.nsh\"", {"  !include \"LogicLib.nsh\""}), 1,
         0, "!include \"LogicLib.nsh\""},
        {"changed line", replace("  AllowRootDirInstall true", "  AllowRootDirInstall false"), 1, 1,
         "AllowRootDirInstall false"},
        {"removed line",
         [](std::vector<std::string>& lines) {
             const size_t at = IndexOf(lines, "  AllowRootDirInstall true");
             lines.erase(lines.begin() + static_cast<long>(at));
             return at;
         },
         0, 1, "AllowRootDirInstall true"},
        {"added section",
         insertAfter("SectionEnd",
                     {"Section \"Extras\"", "  DetailPrint \"extras\"", "SectionEnd", ""}),
         4, 0, "Section \"Extras\""},
        {"changed define",
         replace("  !define APPLICATION_VERSION_MAJOR 1", "  !define APPLICATION_VERSION_MAJOR 7"),
         1, 1, "!define APPLICATION_VERSION_MAJOR 7"},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines = Written(Demo());
        const size_t first = c.edit(lines);
        const std::optional<HandEdits> edits = Open(lines);
        ASSERT_TRUE(edits);
        EXPECT_EQ(edits->unwrittenCount, c.unwritten);
        EXPECT_EQ(edits->missingCount, c.missing);
        EXPECT_EQ(edits->firstLine, first + 1);
        ASSERT_FALSE(edits->firstLines.empty());
        EXPECT_EQ(Strings::Trim(edits->firstLines.front()), c.firstShown);
    }
}

TEST_F(HandEditsTest, TextNamesTheCountTheFirstLineAndTheFirstFewLines) {
    std::vector<std::string> lines = Written(Demo());
    const size_t at = IndexOf(lines, "  !include \"MUI.nsh\"") + 1;
    lines.insert(lines.begin() + static_cast<long>(at),
                 {"  !include \"LogicLib.nsh\"", "  !include \"x64.nsh\"", "  !include \"a.nsh\"",
                  "  !include \"b.nsh\""});
    const std::optional<HandEdits> edits = Open(lines);
    ASSERT_TRUE(edits);
    EXPECT_EQ(HandEditsText("demo.nsi", *edits),
              "demo.nsi was changed outside Quarix: 4 lines that Quarix does not write, from "
              "line " +
                  std::to_string(at + 1) +
                  ": \"!include \"LogicLib.nsh\"\", \"!include \"x64.nsh\"\", "
                  "\"!include \"a.nsh\"\" ...");
}

// The installer installs where its InstallDir line says: a folder written there by hand
// becomes the Installation Path the form shows, and the line is named as a hand edit.
TEST_F(HandEditsTest, HandEditedInstallDirBecomesTheInstallationPath) {
    std::vector<std::string> lines = Written(Demo());
    const size_t at = IndexOf(lines, "  InstallDir \"${INSTALL_PATH}\"");
    lines[at] = "  InstallDir \"$LOCALAPPDATA\\DemoHand\"";
    Project project;
    const std::optional<HandEdits> edits = Open(lines, project);
    ASSERT_TRUE(edits);
    EXPECT_EQ(edits->unwrittenCount, 1u);
    EXPECT_EQ(edits->firstLine, at + 1);
    EXPECT_EQ(project.setup.Read("Installation Path"), "$LOCALAPPDATA\\DemoHand");
}

TEST_F(HandEditsTest, ForeignScriptIsNotCompared) {
    std::vector<std::string> lines = Written(Demo());
    lines.front() = "; my own installer";
    EXPECT_FALSE(Open(lines));
}

// Many rows and more differences than are aligned line by line: every one is still
// counted, and where the first one is.
TEST_F(HandEditsTest, ManyRowsWithManyEditsAreAllCounted) {
    FileEntries files;
    for (int i = 0; i < 20000; ++i) {
        files.push_back(Row("C:\\Build\\file" + std::to_string(i) + ".dat", "no", "yes"));
    }
    std::vector<std::string> lines = Written(DemoProject(files));
    const size_t firstFile = IndexOf(lines, "  File \"C:\\Build\\file0.dat\"");
    // A comment after every 40th File line: 500 added lines.
    std::vector<std::string> edited;
    edited.reserve(lines.size() + 500);
    size_t added = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        edited.push_back(lines[i]);
        if (i >= firstFile && i < firstFile + 20000 && (i - firstFile) % 40 == 0) {
            edited.push_back("  ;checked by hand " + std::to_string(i));
            ++added;
        }
    }
    ASSERT_EQ(added, 500u);
    const std::optional<HandEdits> edits = Open(edited);
    ASSERT_TRUE(edits);
    EXPECT_EQ(edits->unwrittenCount, 500u);
    EXPECT_EQ(edits->missingCount, 0u);
    EXPECT_EQ(edits->firstLine, firstFile + 2);
}

} // namespace
} // namespace quarix::testing
