/*
 * Generates installer scripts from a demo project whose setup names a custom code file, then
 * judges the resulting text line by line; makensis is not run. The fixture loads the startup data
 * once per test, builds the project and turns it into lines, which the tests search by exact text
 * and compare by position. A round trip feeds generated lines back through OpenScript, and the
 * last two tests check the macro reader and the near-miss finder on plain strings.
 */
#include "script/CustomCode.h"
#include "model/Startup.h"
#include "script/HandEdits.h"
#include "tests/script/GeneratorFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// The custom code file: the script includes it and calls each known macro where its
// name says, only when the file defines it; the file's macros are read for the check.
namespace quarix::testing {
namespace {

class CustomCodeTest : public ::testing::Test {
protected:
    // fields.ini has to be in the temporary folder before the startup data is loaded, because the
    // load is pointed at a path in that folder.
    CustomCodeTest() {
        dir_.Write("fields.ini", ReadBytes(std::string(QUARIX_CONFIG_DIR) + "/fields.ini"));
        startup_ = LoadStartupData(dir_.File("quarix"), "");
    }

    // Sets just the name of the file. No test writes that file to disk, so the script's lines must
    // follow from the name alone.
    Project WithCustomCode(const std::string& file) const {
        Project project = DemoProject({Row("C:\\Build\\demo.exe", "yes", "yes")});
        project.setup.Write("Custom Code", file);
        return project;
    }

    // Goes through the file text, so the lines compared are those a saved script would hold,
    // indentation included.
    std::vector<std::string> Lines(const Project& project) const {
        ScriptLines lines;
        CreateScript(project, startup_, lines);
        return ScriptLines::SplitIntoElements(lines.ToFileText());
    }

    TempDir dir_;
    StartupData startup_;
};

// Matches a whole line, leading spaces included, at or after `from`. A missing line records a
// failure and gives lines.size(), as the expectation does not stop the test.
size_t IndexOf(const std::vector<std::string>& lines, std::string_view line, size_t from = 0) {
    const auto at = std::find(lines.begin() + static_cast<long>(from), lines.end(), line);
    EXPECT_NE(at, lines.end()) << line;
    return static_cast<size_t>(at - lines.begin());
}

// Each call stands where its macro's name says, behind a test that the file defines it.
TEST_F(CustomCodeTest, EachKnownMacroIsCalledInItsPlaceWhenDefined) {
    const std::vector<std::string> lines = Lines(WithCustomCode("hooks\\custom.nsh"));
    const size_t include = IndexOf(lines, "  !include \"${INSTALL_CUSTOM_CODE}\"");
    EXPECT_LT(IndexOf(lines, "  !include \"MUI.nsh\""), include);
    // makensis expands the define when it reaches the include, so the define has to stand above
    // it.
    EXPECT_LT(IndexOf(lines, "  !define INSTALL_CUSTOM_CODE \"hooks\\custom.nsh\""), include);
    // Both bounds are exclusive, and the test, the call and its end must be three lines in a row.
    const auto expectCall = [&](std::string_view macro, size_t after, size_t before) {
        SCOPED_TRACE(std::string(macro));
        const size_t test = IndexOf(lines, "  !ifmacrodef " + std::string(macro));
        EXPECT_EQ(lines[test + 1], "    !insertmacro " + std::string(macro));
        EXPECT_EQ(lines[test + 2], "  !endif");
        EXPECT_LT(after, test);
        EXPECT_LT(test, before);
    };
    expectCall("customHeader", include, IndexOf(lines, ";Configuration"));
    const size_t onInit = IndexOf(lines, "Function .onInit");
    // The search starts at the function's own line, so the FunctionEnd found is its own and not
    // that of an earlier function.
    expectCall("customInit", onInit, IndexOf(lines, "FunctionEnd", onInit));
    const size_t unOnInit = IndexOf(lines, "Function un.onInit");
    expectCall("customUnInit", unOnInit, IndexOf(lines, "FunctionEnd", unOnInit));
    const size_t install = IndexOf(lines, "Section \"Install\"");
    const size_t installEnd = IndexOf(lines, "SectionEnd", install);
    expectCall("customInstall", IndexOf(lines, "  SectionGetSize 0 $0"), installEnd);
    const size_t uninstall = IndexOf(lines, "Section \"Uninstall\"");
    expectCall("customUnInstall", uninstall,
               IndexOf(lines, "  ReadRegStr $STARTMENU_FOLDER HKCU "
                              "\"Software\\${APPLICATION_PUBLISHER}"
                              "\\${APPLICATION_NAME}\" \"Start "
                              "Menu Folder\""));
}

TEST_F(CustomCodeTest, WithoutAFileTheScriptHasNoneOfIt) {
    for (const char* none : {"(none)", ""}) {
        const std::vector<std::string> lines = Lines(WithCustomCode(none));
        for (const std::string& line : lines) {
            // The three searches cover the define and include, the tests for a macro, and a call
            // left without its test.
            EXPECT_EQ(line.find("CUSTOM_CODE"), std::string::npos) << line;
            EXPECT_EQ(line.find("macrodef"), std::string::npos) << line;
            EXPECT_EQ(line.find("customUnInit"), std::string::npos) << line;
        }
    }
}

// The file is the project's: saved and opened again it is the same, and no hand edit.
TEST_F(CustomCodeTest, OpensAgainAsTheSameFileWithoutHandEdits) {
    ScriptLines lines;
    CreateScript(WithCustomCode("hooks\\custom.nsh"), startup_, lines);
    ScriptLines read;
    for (std::string& line : ScriptLines::SplitIntoElements(lines.ToFileText())) {
        read.Append(std::move(line));
    }
    Project project;
    EXPECT_FALSE(OpenScript(read, startup_, project));
    EXPECT_EQ(project.setup.Read("Custom Code"), "hooks\\custom.nsh");
}

// Two names come out, in file order: the directive counts in capitals and after a tab, and a name
// ends before its arguments. A comment, "!macroend", the longer word "!macros" and a "!macro"
// without a name give nothing.
TEST(CustomCodeMacros, DefinedMacrosAreReadFromTheirLines) {
    EXPECT_EQ(MacrosDefinedIn("; !macro commented\n!macro customInit\n  DetailPrint x\n"
                              "!macroend\r\n\t!MACRO\tcustomInstall arg\r\n!macroend\n"
                              "!macros none\n!macro\n"),
              (std::vector<std::string>{"customInit", "customInstall"}));
}

// An exact name is no near miss, so it gives an empty result, as does a name too far from all
// known ones. "customUninstall" differs from "customUnInstall" by case alone and must not be drawn
// to "customInstall".
TEST(CustomCodeMacros, NearMissesNameTheKnownMacroMeant) {
    const struct {
        std::string_view name;
        std::string_view meant;
    } cases[] = {
        {"customInstall", ""},
        {"customUnInstall", ""},
        {"customInstal", "customInstall"},
        {"CustomInit", "customInit"},
        {"customUninstall", "customUnInstall"},
        {"customUnInstal", "customUnInstall"},
        {"customHeaders", "customHeader"},
        {"myInstall", ""},
        {"setup", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NearMissOfCustomMacro(c.name), c.meant) << c.name;
    }
}

} // namespace
} // namespace quarix::testing
