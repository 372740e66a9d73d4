// How the check reads "$" as the installer will, and compares names as Windows does.
#include "script/NsisVariables.h"
#include "model/DestinationFolder.h"
#include "script/WindowsNames.h"

#include <gtest/gtest.h>

namespace quarix::testing {
namespace {

// One row of the table below. The same typed text goes to RuntimeVariables and TextAtRunTime, so
// the names found and the text shown must agree.
struct RunTimeCase {
    const char* typed;
    const char* names; // the variables found, joined by ","
    const char* shown; // what the installer shows
};

class RunTimeText : public ::testing::TestWithParam<RunTimeCase> {};

TEST_P(RunTimeText, VariablesAndWhatTheInstallerShows) {
    const RunTimeCase& c = GetParam();
    // Joining the names into one string checks their order and number as well. No variable gives
    // an empty string, and the "$" is not part of a name.
    std::string names;
    for (const RuntimeVariable& variable : RuntimeVariables(c.typed)) {
        names += names.empty() ? "" : ",";
        names += variable.name;
    }
    EXPECT_EQ(names, c.names) << c.typed;
    EXPECT_EQ(TextAtRunTime(c.typed), c.shown) << c.typed;
}

// In "$$$1" the first two dollars make one plain "$", and the rest is register 1, which shows as
// nothing, so "$" remains.
INSTANTIATE_TEST_SUITE_P(
    Texts, RunTimeText,
    ::testing::Values(
        RunTimeCase{"Cost $100", "1", "Cost 00"}, // the longest known name: register 1
        RunTimeCase{"A $R10", "R1", "A 0"}, RunTimeCase{"A $r1", "r1", "A "},
        RunTimeCase{"In $PROGRAMFILESX", "PROGRAMFILES", "In <value of $PROGRAMFILES>X"},
        RunTimeCase{"In $programfiles64", "programfiles64", "In <value of $programfiles64>"},
        RunTimeCase{"$STARTMENU_FOLDERx", "STARTMENU_FOLDER", "x"},
        RunTimeCase{"$STARTMENUx", "STARTMENU", "<value of $STARTMENU>x"},
        RunTimeCase{"Cost $$100", "", "Cost $100"}, RunTimeCase{"$$$1", "1", "$"},
        RunTimeCase{"$abc $ $", "", "$abc $ $"},
        RunTimeCase{"${NAME} $(lang) $%PATH%", "", "${NAME} $(lang) $%PATH%"},
        RunTimeCase{"$\\n", "", "$\\n"}, RunTimeCase{"plain", "", "plain"}));

TEST(WindowsNames, ForbiddenCharacters) {
    for (const char c : std::string_view("\\/:*?\"<>|\t\x01\x1f")) {
        EXPECT_TRUE(IsForbiddenInWindowsName(c)) << int(c);
    }
    // Where char is signed, the two bytes of é are negative numbers; they must not count as
    // control characters below 0x20.
    for (const char c : std::string_view("aZ09 .-_$&'()[]{}~\x7f\xc3\xa9")) {
        EXPECT_FALSE(IsForbiddenInWindowsName(c)) << int(c);
    }
}

TEST(WindowsNames, PathKeysAreEqualExactlyForTheSameWindowsFile) {
    EXPECT_EQ(WindowsPathKey("ReadMe.TXT"), WindowsPathKey("readme.txt"));
    EXPECT_EQ(WindowsPathKey("Docs\\ReadMe.txt"), WindowsPathKey("docs/readme.txt"));
    // Trailing dots and blanks drop off in any mix, and the next line shows the same for a folder
    // inside the path.
    EXPECT_EQ(WindowsPathKey("readme.txt. . "), WindowsPathKey("readme.txt"));
    EXPECT_EQ(WindowsPathKey("Lib.\\a"), WindowsPathKey("lib\\a"));
    // Letters beyond ASCII, in UTF-8: Latin-1, Latin Extended-A, Greek, Cyrillic.
    EXPECT_EQ(WindowsPathKey("\xC3\x84RGER.txt"), WindowsPathKey("\xC3\xA4rger.txt")); // Ä ä
    // The literal is split before D because a hex escape takes in every hex digit that follows it.
    EXPECT_EQ(WindowsPathKey("\xC5\x81\xC3\x93"
                             "D\xC5\xB9"),
              WindowsPathKey("\xC5\x82\xC3\xB3\x64\xC5\xBA"));         // ŁÓDŹ łódź
    EXPECT_EQ(WindowsPathKey("\xCE\xA9"), WindowsPathKey("\xCF\x89")); // Ω ω
    EXPECT_EQ(WindowsPathKey("\xD0\x96\xD0\x81"), WindowsPathKey("\xD0\xB6\xD1\x91")); // ЖЁ жё

    EXPECT_NE(WindowsPathKey("a.txt"), WindowsPathKey("b.txt"));
    EXPECT_NE(WindowsPathKey("a\\b.txt"), WindowsPathKey("b.txt"));
    // These two signs lie 0x20 apart, as upper and lower case letters of that range do, so folding
    // by a fixed distance would join them.
    EXPECT_NE(WindowsPathKey("\xC3\x97"), WindowsPathKey("\xC3\xB7")); // × is no letter
    EXPECT_NE(WindowsPathKey("ss"), WindowsPathKey("\xC3\x9F"));       // ß stays
}

} // namespace
} // namespace quarix::testing
