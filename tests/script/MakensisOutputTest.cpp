// What the compile window reads from makensis's output, and where a line of a generated
// script comes from.
#include "script/MakensisOutput.h"
#include "tests/script/GeneratorFixture.h"

#include <gtest/gtest.h>

namespace quarix::testing {
namespace {

TEST(MakensisOutput, WarningCountFromTheClosingSummary) {
    EXPECT_EQ(MakensisWarningCount("Output: \"a.exe\"\nTotal size: 1 bytes\n"), 0);
    EXPECT_EQ(MakensisWarningCount("Total size: 1\n\n1 warning:\n  6000: unknown variable\n"), 1);
    EXPECT_EQ(MakensisWarningCount("\r\n7 warnings:\r\n  6000: x (t.nsi:10)\r\n"), 7);
    // A warning that quotes such words is not the summary.
    EXPECT_EQ(MakensisWarningCount("warning 6000: \"3 warnings:\" (t.nsi:2)\n"), 0);
}

TEST(MakensisOutput, AWarningCountIsNeverNegative) {
    const struct {
        std::string_view output;
        int count;
    } cases[] = {
        {"-2 warnings:\n", 0},
        {"2 warnings:\n-1 warning:\n", 2},
        {"+3 warnings:\n", 0},
        {"99999999999999999999 warnings:\n", 0}, // beyond an int: no count at all
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MakensisWarningCount(c.output), c.count) << c.output;
    }
}

TEST(MakensisOutput, ErrorLineOfAHugeOutputWithManyOpeningsAndOneEnd) {
    // Hundreds of thousands of openings that all run to the one " on line " at the end:
    // each is a name that ends there, and the whole of it is the last one's.
    std::string output;
    for (int i = 0; i < 100000; ++i) {
        output += "Error in script \"";
    }
    output += "/work/setup.nsi\" on line 42 -- aborting creation process\n";
    EXPECT_EQ(MakensisErrorLine(output, "/work/setup.nsi"), 42u);
    EXPECT_EQ(MakensisErrorLine(output, "/elsewhere/setup.nsi"), 42u); // the same file name
    EXPECT_EQ(MakensisErrorLine(output, "/work/other.nsi"), std::nullopt);
    // Without a delimiter in the name, the name is its own file name.
    std::string bare(output);
    bare.replace(bare.find("/work/"), 6, "");
    EXPECT_EQ(MakensisErrorLine(bare, "/any/setup.nsi"), 42u);
    EXPECT_EQ(MakensisErrorLine(bare + "Error in script \"x.nsi\" on line 7\n", "/any/setup.nsi"),
              42u);
    EXPECT_EQ(MakensisErrorLine(bare + "Error in script \"setup.nsi\" on line 7\n", "setup.nsi"),
              7u);
}

TEST(MakensisOutput, ErrorLineOfTheCompiledScript) {
    const std::string output = "File: \"gone.txt\" -> no files found.\n"
                               "Error in macro MUI_PAGE_LICENSE on macroline 21\n"
                               "Error in script \"/work/my setup.nsi\" on line 113 -- aborting "
                               "creation process\n";
    EXPECT_EQ(MakensisErrorLine(output, "/work/my setup.nsi"), 113u);
    EXPECT_EQ(MakensisErrorLine(output, "/elsewhere/my setup.nsi"), 113u);
    EXPECT_EQ(MakensisErrorLine(output, "/work/other.nsi"), std::nullopt);
    EXPECT_EQ(MakensisErrorLine("Can't open output file\nError - aborting creation process\n",
                                "/work/my setup.nsi"),
              std::nullopt);
    // An error in an included file is followed by the line of the script that includes it.
    EXPECT_EQ(MakensisErrorLine("Error in script \"/usr/share/nsis/Include/x.nsh\" on line 5\n"
                                "Error in script \"setup.nsi\" on line 19 -- aborting\n",
                                "/work/setup.nsi"),
              19u);
}

class ScriptLinePlaces : public ::testing::Test {
protected:
    ScriptLinePlaces() {
        Project project =
            DemoProject({Row("/build/demo.exe", "yes", "yes"),
                         Row("/build/readme.txt", "no", "yes"), Row("/build/tool.exe", "yes", "no"),
                         Row("/build/help/readme.txt", "yes", "yes", "help $5"),
                         Row("/build/price $5.txt", "yes", "yes", "help $5")});
        project.setup.Write("Installation License", "/docs/license.txt");
        ScriptLines elements;
        CreateScript(project, StartupIn("/nowhere"), elements);
        lines_ = ScriptLines::SplitIntoElements(elements.ToFileText());
    }

    // The place of the first line that begins (after its blanks) with `start`.
    std::string PlaceOf(std::string_view start) const {
        for (size_t index = 0; index < lines_.size(); ++index) {
            const std::string& line = lines_[index];
            if (line.substr(line.find_first_not_of(' ') == std::string::npos
                                ? 0
                                : line.find_first_not_of(' '))
                    .starts_with(start)) {
                const std::optional<ProblemPlace> place = PlaceOfScriptLine(lines_, index + 1);
                if (!place) {
                    return "none";
                }
                return place->kind == ProblemPlace::Kind::Setup
                           ? place->label
                           : "row " + std::to_string(place->row) + " " + place->path;
            }
        }
        return "no such line";
    }

    std::vector<std::string> lines_;
};

TEST_F(ScriptLinePlaces, DefinesValuesAndFileRows) {
    EXPECT_EQ(PlaceOf("!define APPLICATION_NAME "), "Application Name");
    EXPECT_EQ(PlaceOf("!define APPLICATION_VERSION_MINOR "), "Application Version");
    EXPECT_EQ(PlaceOf("!define INSTALL_GRAPHICS "), "Installation Graphics");
    EXPECT_EQ(PlaceOf("!define MUI_HEADERIMAGE_BITMAP "), "Installation Graphics");
    EXPECT_EQ(PlaceOf("VIProductVersion "), "Application Version");
    EXPECT_EQ(PlaceOf("UninstallIcon "), "Installation Graphics");
    EXPECT_EQ(PlaceOf("OutFile "), "Installer File");
    EXPECT_EQ(PlaceOf("!define INSTALLER_FILE "), "Installer File");
    EXPECT_EQ(PlaceOf("!insertmacro MUI_LANGUAGE "), "Languages");
    EXPECT_EQ(PlaceOf("!insertmacro MUI_PAGE_LICENSE "), "Installation License");
    EXPECT_EQ(PlaceOf("InstallDir "), "Installation Path");
    EXPECT_EQ(PlaceOf("File \"/build/readme.txt\""), "row 1 /build/readme.txt");
    EXPECT_EQ(PlaceOf("CreateShortCut \"$SMPROGRAMS\\$STARTMENU_FOLDER\\tool.exe.lnk\""),
              "row 2 /build/tool.exe");
    EXPECT_EQ(PlaceOf("Delete \"$INSTDIR\\readme.txt\""), "row 1 /build/readme.txt");
    EXPECT_EQ(PlaceOf("CreateShortCut \"$SMPROGRAMS\\$STARTMENU_FOLDER\\Uninstall"),
              "Application Name");
    // Rows in a folder of the install, with "$" doubled where the installer reads it.
    EXPECT_EQ(PlaceOf("File \"/build/help/readme.txt\""), "row 3 /build/help/readme.txt");
    EXPECT_EQ(PlaceOf("Delete \"$INSTDIR\\help $$5\\readme.txt\""), "row 3 /build/help/readme.txt");
    EXPECT_EQ(PlaceOf("CreateShortCut \"$SMPROGRAMS\\$STARTMENU_FOLDER\\price"),
              "row 4 /build/price $5.txt");
    EXPECT_EQ(PlaceOf("SetOutPath "), "none");
    EXPECT_EQ(PlaceOf("Section \"Install\""), "none");
    EXPECT_FALSE(PlaceOfScriptLine(lines_, 0));
    EXPECT_FALSE(PlaceOfScriptLine(lines_, lines_.size() + 1));
}

} // namespace
} // namespace quarix::testing
