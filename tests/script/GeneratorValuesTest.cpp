/*
 * Checks the step from typed project settings to installer script text, first piece by piece and
 * then as a whole. Table-driven tests pin the helpers for version parts, decimal numbers, the
 * uninstall icon and the license page. The fixture tests fill setup rows, in one case with a
 * graphics.ini in a temporary folder, and read the results back by name through ReadScriptValues.
 * The last tests run Generate and look up finished lines. A graphics.ini must be written before
 * the startup data is built from its folder, which happens anew at each Read or Generate call.
 */
#include "script/ScriptValues.h"
#include "tests/script/GeneratorFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <utility>

namespace quarix::testing {
namespace {

// --- Version parts ---------------------------------------------------------------

struct VersionCase {
    const char* typed;
    // The expected parts are text, not numbers: "07" keeps its zero and "2beta" its letters. A
    // part that is absent is "0", while one that is present but empty stays "".
    const char* major;
    const char* minor;
    const char* revision;
    const char* numeric;
};

class VersionTest : public ::testing::TestWithParam<VersionCase> {};

TEST_P(VersionTest, RawPartsAndNumericVersion) {
    const VersionCase& c = GetParam();
    const VersionParts parts = NormaliseVersion(c.typed);
    EXPECT_EQ(parts.Major, c.major);
    EXPECT_EQ(parts.Minor, c.minor);
    EXPECT_EQ(parts.Revision, c.revision);
    EXPECT_EQ(parts.Numeric, c.numeric);
}

INSTANTIATE_TEST_SUITE_P(
    Versions, VersionTest,
    ::testing::Values(VersionCase{"v1.2", "1", "2", "0", "1.2.0.0"},
                      VersionCase{"1.2.3.4.5", "1", "2", "3", "1.2.3.4"},
                      VersionCase{"", "0", "0", "0", "0.0.0.0"},
                      VersionCase{"1.2beta", "1", "2beta", "0", "1.0.0.0"},
                      VersionCase{"V1.2", "V1", "2", "0", "0.2.0.0"},
                      VersionCase{"07.08", "07", "08", "0", "7.8.0.0"},
                      VersionCase{"1..3", "1", "", "3", "1.0.3.0"},
                      VersionCase{"rev2.1", "re2", "1", "0", "0.1.0.0"},
                      // Only the first "v" goes, wherever it stands.
                      VersionCase{"1.0 rev2", "1", "0 re2", "0", "1.0.0.0"},
                      VersionCase{"vv1.v2", "v1", "v2", "0", "0.0.0.0"},
                      // A trailing "." gives no part; a leading one an empty part.
                      VersionCase{"1.2.", "1", "2", "0", "1.2.0.0"},
                      VersionCase{".5", "", "5", "0", "0.5.0.0"},
                      VersionCase{" 1.-2.+3.4", " 1", "-2", "+3", "1.-2.3.4"},
                      VersionCase{"2147483647.2147483648.-2147483648.-2147483649", "2147483647",
                                  "2147483648", "-2147483648", "2147483647.0.-2147483648.0"},
                      // Hexadecimal forms count as 0.
                      VersionCase{"$1F.0x10.x5.0X1", "$1F", "0x10", "x5", "0.0.0.0"}));

struct DecimalCase {
    const char* text;
    // Zero stands both for the number 0 and for text that is refused, so a caller cannot tell the
    // two apart by the result.
    std::int32_t value;
};

class DecimalTest : public ::testing::TestWithParam<DecimalCase> {};

// The text is streamed in quotes on failure because several cases differ only in blanks.
TEST_P(DecimalTest, StrictSigned32BitDecimal) {
    EXPECT_EQ(DecimalOrZero(GetParam().text), GetParam().value) << '"' << GetParam().text << '"';
}

// Blanks may lead and one sign may follow, but digits must then run to the end: "  -7" is -7,
// while "42 " and "- 4" are 0. A number out of range gives 0 and is not clamped to the limit.
// Length alone does not refuse a text, as the zero-padded 2147483647 shows. The lowest value is
// written as -2147483647 - 1 because the literal 2147483648 does not fit in a 32-bit int.
INSTANTIATE_TEST_SUITE_P(
    Texts, DecimalTest,
    ::testing::Values(DecimalCase{"0", 0}, DecimalCase{"42", 42}, DecimalCase{"007", 7},
                      DecimalCase{"  42", 42}, DecimalCase{"+7", 7}, DecimalCase{"-7", -7},
                      DecimalCase{"  -7", -7}, DecimalCase{"2147483647", 2147483647},
                      DecimalCase{"-2147483648", -2147483647 - 1},
                      DecimalCase{"00000000002147483647", 2147483647}, DecimalCase{"2147483648", 0},
                      DecimalCase{"-2147483649", 0}, DecimalCase{"99999999999999999999", 0},
                      DecimalCase{"", 0}, DecimalCase{" ", 0}, DecimalCase{"+", 0},
                      DecimalCase{"-", 0}, DecimalCase{"+-1", 0}, DecimalCase{"42 ", 0},
                      DecimalCase{"4 2", 0}, DecimalCase{"- 4", 0}, DecimalCase{"2beta", 0},
                      DecimalCase{"$1F", 0}, DecimalCase{"0x1F", 0}, DecimalCase{"x1F", 0}));

// --- Values read from the setup rows and graphics.ini ---------------------------

class ScriptValuesTest : public ::testing::Test {
protected:
    // Builds the startup data again on every call, so a test can change the project or the folder
    // between two reads.
    ScriptValues Read(const Project& project) const {
        return ReadScriptValues(project.setup, StartupIn(dir_.Path()));
    }

    TempDir dir_;
};

// The match with "(default)" is exact in case and blanks. An empty text is a value of its own and
// is not filled with the default.
TEST_F(ScriptValuesTest, DefaultsAreReplacedOnlyWhenExact) {
    struct Case {
        const char* typed;
        const char* theme;
        const char* path;
    };
    const Case cases[] = {
        {"(default)", "nsis", "$PROGRAMFILES\\${APPLICATION_NAME}"},
        {"(Default)", "(Default)", "(Default)"},
        {" (default)", " (default)", " (default)"},
        {"(default) ", "(default) ", "(default) "},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        // A new project per case keeps one case's rows out of the next.
        Project project = DemoProject();
        project.setup.Write("Installation Graphics", c.typed);
        project.setup.Write("Installation Path", c.typed);
        const ScriptValues values = Read(project);
        EXPECT_EQ(values.Get("INSTALL_GRAPHICS"), c.theme) << '"' << c.typed << '"';
        EXPECT_EQ(values.Get("INSTALL_PATH"), c.path) << '"' << c.typed << '"';
    }
}

// Nothing is written to the temporary folder, so there is no section to take pictures from. The
// uninstall icon agrees with the other three because "nsis.bmp" has no "install" to turn into
// "uninstall".
TEST_F(ScriptValuesTest, MissingGraphicsFileGivesNsisBmpFourTimes) {
    const ScriptValues values = Read(DemoProject());
    EXPECT_EQ(values.Get("WizardBitmap"), "nsis.bmp");
    EXPECT_EQ(values.Get("HeaderBitmap"), "nsis.bmp");
    EXPECT_EQ(values.Get("InstallIcon"), "nsis.bmp");
    EXPECT_EQ(values.Get("UninstallIcon"), "nsis.bmp");
}

TEST_F(ScriptValuesTest, ThemeSectionGivesPicturesAndUninstallIcon) {
    // The "other" section comes first, so taking the first section instead of the named one would
    // fail. The blanks and quotes around the wizard path must go, but the blank inside "blue
    // wiz.bmp" must stay.
    dir_.Write("graphics.ini", "[other]\r\nwizard=o.bmp\r\n"
                               "[Blue]\r\nwizard = \"C:\\G\\blue wiz.bmp\"\r\nheader=\r\n"
                               "icon=C:\\install\\blue-install.ico\r\n");
    Project project = DemoProject();
    project.setup.Write("Installation Graphics", "Blue");

    const ScriptValues values = Read(project);
    EXPECT_EQ(values.Get("INSTALL_GRAPHICS"), "Blue");
    EXPECT_EQ(values.Get("WizardBitmap"), "C:\\G\\blue wiz.bmp");
    // The fallback is for a missing section, not for an empty value: "header=" means no picture
    // and must not turn into "nsis.bmp".
    EXPECT_EQ(values.Get("HeaderBitmap"), "") << "a key present with an empty value";
    EXPECT_EQ(values.Get("InstallIcon"), "C:\\install\\blue-install.ico");
    // The uninstall icon has no key here; it is derived from the icon path. The folder "install"
    // stays and only "blue-install.ico" changes.
    EXPECT_EQ(values.Get("UninstallIcon"), "C:\\install\\blue-uninstall.ico")
        << "in the file name only";

    // The file still exists but has no section of this name, which gives the same fallback as
    // having no file.
    project.setup.Write("Installation Graphics", "missing");
    EXPECT_EQ(Read(project).Get("WizardBitmap"), "nsis.bmp");
}

// The search is for plain text, not for a word, so "x-uninstall.ico" matches inside "uninstall"
// and becomes "x-ununinstall.ico". A path that ends in a separator has an empty file name and
// comes back unchanged. The colon of a drive also ends the folder part, as "C:install.ico" shows.
TEST(UninstallIconTest, FirstLowerCaseInstallOfTheFileNameBecomesUninstall) {
    const std::pair<const char*, const char*> cases[] = {
        {"nsis.bmp", "nsis.bmp"},
        {"x-uninstall.ico", "x-ununinstall.ico"},
        {"Install.ico", "Install.ico"},
        {"install", "uninstall"},
        {"install-install.ico", "uninstall-install.ico"},
        // Folders keep their names, whatever the separator.
        {"/art/installer-art/app-install.ico", "/art/installer-art/app-uninstall.ico"},
        {"C:\\install\\art.ico", "C:\\install\\art.ico"},
        {"C:install.ico", "C:uninstall.ico"},
        {"${NSISDIR}\\install\\", "${NSISDIR}\\install\\"},
    };
    for (const auto& [icon, uninstallIcon] : cases) {
        EXPECT_EQ(UninstallIconFor(icon), uninstallIcon) << icon;
    }
}

// Uses the graphics.ini of the configuration folder instead of a temporary one, so renaming the
// "win" theme or moving its pictures there means changing this test too.
TEST(ScriptValuesShippedTest, ShippedThemesPointIntoTheNsisGraphics) {
    Project project = DemoProject();
    project.setup.Write("Installation Graphics", "win");
    const ScriptValues values = ReadScriptValues(project.setup, StartupIn(QUARIX_CONFIG_DIR));
    EXPECT_EQ(values.Get("WizardBitmap"), "${NSISDIR}\\Contrib\\Graphics\\Wizard\\win.bmp");
    EXPECT_EQ(values.Get("HeaderBitmap"), "${NSISDIR}\\Contrib\\Graphics\\Header\\win.bmp");
    EXPECT_EQ(values.Get("InstallIcon"), "${NSISDIR}\\Contrib\\Graphics\\Icons\\win-install.ico");
    EXPECT_EQ(values.Get("UninstallIcon"),
              "${NSISDIR}\\Contrib\\Graphics\\Icons\\win-uninstall.ico");
}

// Apart from the empty text and "(none)" these samples count as a license file, even " (none)"
// with its leading blank.
TEST(LicensePageTest, OnlyEmptyOrExactNoneCommentsThePageOut) {
    EXPECT_FALSE(HasLicensePage(""));
    EXPECT_FALSE(HasLicensePage("(none)"));
    EXPECT_TRUE(HasLicensePage(" (none)"));
    EXPECT_TRUE(HasLicensePage("(None)"));
    EXPECT_TRUE(HasLicensePage("license.txt"));
}

TEST_F(ScriptValuesTest, LabelsAreTheGeneratorsOwnAndFoundWithoutCase) {
    // Starts from an empty project, not the demo one, so that a row the generator fails to find
    // reads as empty and not as a demo value.
    Project project;
    project.setup.Write("application name", "Lower");
    project.setup.Write("Program Version", "9.9"); // not a label the generator reads
    const ScriptValues values = Read(project);
    EXPECT_EQ(values.Get("APPLICATION_NAME"), "Lower");
    EXPECT_EQ(values.Get("APPLICATION_VERSION"), "");
    // With no version row the version is empty, and each of its four numbers falls back to 0.
    EXPECT_EQ(values.Get("NumericVersion"), "0.0.0.0");
    EXPECT_EQ(values.Get("LicensePage"), "");
}

// --- Where the values land in the script -----------------------------------------

// The first element of the script that begins with the text (after its blanks), found
// in the script rather than by its number, so that new fixed lines change no test here.
std::string Element(const std::vector<std::string>& lines, std::string_view start) {
    for (const std::string& line : lines) {
        // A line that is empty or all blanks gives npos and is passed over; substr with npos would
        // throw.
        const size_t text = line.find_first_not_of(' ');
        if (text != std::string::npos && std::string_view(line).substr(text).starts_with(start)) {
            return line;
        }
    }
    // Records the failure without ending the test. The empty string returned then also fails the
    // comparison at the caller, and the later lines are still checked.
    ADD_FAILURE() << "no element begins with " << start;
    return {};
}

// Quotes, blanks, "&" and "$" go into the script as typed, with no escaping or trimming. The
// searches end their names with a blank so that "APPLICATION_VERSION " does not match
// "APPLICATION_VERSION_MAJOR".
TEST_F(ScriptValuesTest, ValuesLandUnchangedInTheirElements) {
    Project project = DemoProject();
    project.setup.Write("Application Name", "My \"Best\" App");
    project.setup.Write("Application Version", "v1.08 beta");
    project.setup.Write("Application Website", "http://x.example/?a=1&b=$2");
    project.setup.Write("Installation License", "C:\\Docs\\license.txt");
    project.setup.Write("Installation Path", "  $PROGRAMFILES\\My App  ");

    const std::vector<std::string> lines = Generate(project, StartupIn(dir_.Path()));
    EXPECT_EQ(lines.at(1), ";My \"Best\" App v1.08 beta");
    EXPECT_EQ(Element(lines, "!define APPLICATION_NAME "),
              "  !define APPLICATION_NAME \"My \"Best\" App\"");
    EXPECT_EQ(Element(lines, "!define APPLICATION_VERSION "),
              "  !define APPLICATION_VERSION \"v1.08 beta\"");
    EXPECT_EQ(Element(lines, "!define APPLICATION_WEB_SITE "),
              "  !define APPLICATION_WEB_SITE \"http://x.example/?a=1&b=$2\"");
    EXPECT_EQ(Element(lines, "!define INSTALL_LICENSE "),
              "  !define INSTALL_LICENSE \"C:\\Docs\\license.txt\"");
    EXPECT_EQ(Element(lines, "!define INSTALL_PATH "),
              "  !define INSTALL_PATH \"  $PROGRAMFILES\\My App  \"");
    EXPECT_EQ(Element(lines, "!define APPLICATION_VERSION_MAJOR "),
              "  !define APPLICATION_VERSION_MAJOR 1");
    EXPECT_EQ(Element(lines, "!define APPLICATION_VERSION_MINOR "),
              "  !define APPLICATION_VERSION_MINOR 08 beta");
    EXPECT_EQ(Element(lines, "!define APPLICATION_VERSION_REVISION "),
              "  !define APPLICATION_VERSION_REVISION 0");
    EXPECT_EQ(Element(lines, "VIProductVersion "), "  VIProductVersion \"1.0.0.0\"");
    // The match starts at the first character after the blanks, so a page line commented out with
    // ";" would not be found here.
    EXPECT_EQ(Element(lines, "!insertmacro MUI_PAGE_LICENSE"),
              "  !insertmacro MUI_PAGE_LICENSE \"${INSTALL_LICENSE}\"");
    EXPECT_EQ(Element(lines, "Icon "), "  Icon \"nsis.bmp\"");
}

TEST_F(ScriptValuesTest, EmptyProjectStillGivesACompleteScript) {
    const std::vector<std::string> lines = Generate(Project{}, StartupIn(dir_.Path()));
    // The license page line is commented out, not left out, and empty values keep their lines, so
    // the element count equals that of the demo project.
    EXPECT_EQ(lines.size(), Generate(DemoProject(), StartupIn(dir_.Path())).size());
    EXPECT_EQ(lines.back(), "FunctionEnd\r\n"); // the uninstaller's .onInit
    // The blank is the one between name and version, which stays when both are empty.
    EXPECT_EQ(lines.at(1), "; ");
    EXPECT_EQ(Element(lines, "!define INSTALL_PATH "), "  !define INSTALL_PATH \"\"");
    EXPECT_EQ(Element(lines, "!define INSTALL_GRAPHICS "), "  !define INSTALL_GRAPHICS \"\"");
    EXPECT_EQ(Element(lines, "VIProductVersion "), "  VIProductVersion \"0.0.0.0\"");
    EXPECT_EQ(Element(lines, ";!insertmacro MUI_PAGE_LICENSE"),
              "  ;!insertmacro MUI_PAGE_LICENSE \"${INSTALL_LICENSE}\"");
    // The theme is written as "" in its define, yet the pictures still fall back to "nsis.bmp".
    EXPECT_EQ(Element(lines, "UninstallIcon "), "  UninstallIcon \"nsis.bmp\"");
}

} // namespace
} // namespace quarix::testing
