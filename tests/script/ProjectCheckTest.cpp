// The project check against a project in a temporary folder: real files, and a folder
// laid out as an installed NSIS with the theme pictures that graphics.ini names.
#include "script/ProjectCheck.h"
#include "model/InstallerFileName.h"
#include "script/CheckContext.h"
#include "tests/script/GeneratorFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace quarix::testing {
namespace {

// The length is given because the bytes start with a NUL, at which a view made from a plain C
// string would end with nothing in it. Four bytes come before the four letters, which makes 8.
constexpr std::string_view kIcon{"\0\0\1\0icon", 8};

// Three themes that differ in one picture each. The first has all its pictures, the second names
// an icon file that holds text, and the third names a header the sample never writes. A case picks
// its flaw by theme name alone, so the other two pictures of a flawed theme must stay good.
const char* const kGraphicsIni = "[nsis]\n"
                                 "wizard=${NSISDIR}\\Contrib\\Graphics\\Wizard\\w.bmp\n"
                                 "header=${NSISDIR}\\Contrib\\Graphics\\Header\\h.bmp\n"
                                 "icon=${NSISDIR}\\Contrib\\Graphics\\Icons\\app-install.ico\n"
                                 "[plain text icon]\n"
                                 "wizard=${NSISDIR}\\Contrib\\Graphics\\Wizard\\w.bmp\n"
                                 "header=${NSISDIR}\\Contrib\\Graphics\\Header\\h.bmp\n"
                                 "icon=${NSISDIR}\\Contrib\\Graphics\\Icons\\text-install.ico\n"
                                 "[missing header]\n"
                                 "wizard=${NSISDIR}\\Contrib\\Graphics\\Wizard\\w.bmp\n"
                                 "header=${NSISDIR}\\Contrib\\Graphics\\Header\\gone.bmp\n"
                                 "icon=${NSISDIR}\\Contrib\\Graphics\\Icons\\app-install.ico\n";

// A project in which nothing is wrong, the place it is checked in, and helpers that
// make files there.
class Sample {
public:
    Sample() {
        ::unsetenv("NSISDIR"); // the folder below is the only NSIS the check may find
        // The folders are made before the files that go into them. Those named build/sub and
        // scripts start out empty, so a case can put a file there without meeting one of the
        // sample's own.
        for (const char* folder :
             {"nsis/bin", "nsis/share/nsis/Stubs", "nsis/share/nsis/Contrib/Graphics/Wizard",
              "nsis/share/nsis/Contrib/Graphics/Header", "nsis/share/nsis/Contrib/Graphics/Icons",
              "nsis/share/nsis/Contrib/Language files", "program", "build/sub", "scripts"}) {
            std::filesystem::create_directories(dir.File(folder));
        }
        // This is the data folder's picture path, which "${NSISDIR}\\Contrib\\Graphics" in the
        // themes has to lead to once the backslashes are turned into slashes.
        const std::string graphics = "nsis/share/nsis/Contrib/Graphics/";
        dir.Write(graphics + "Wizard/w.bmp", "BM wizard");
        dir.Write(graphics + "Header/h.bmp", "BM header");
        dir.Write(graphics + "Icons/app-install.ico", kIcon);
        // A theme names only its install icon. The uninstall icon is the file beside it with
        // "uninstall" in place of "install", so it has to be here although graphics.ini never
        // mentions it.
        dir.Write(graphics + "Icons/app-uninstall.ico", kIcon);
        dir.Write(graphics + "Icons/text-install.ico", "not an icon");
        // A proper icon, so that the text in text-install.ico is the one thing wrong with its
        // theme and the case gets one problem instead of two.
        dir.Write(graphics + "Icons/text-uninstall.ico", kIcon);
        dir.Write("program/graphics.ini", kGraphicsIni);
        // The Modern UI's translations beside those of NSIS itself (.nlf).
        for (const char* language : {"English.nsh", "German.nsh", "French.nsh", "German.nlf"}) {
            // The files are empty, since their names are enough for the check. Three languages
            // have a .nsh file; the single .nlf file lets a case show that such a file does not
            // make a language.
            dir.Write(std::string("nsis/share/nsis/Contrib/Language files/") + language, "");
        }
        startup.ProgramDir = dir.File("program");
        // This is the folder of the program, nsis/bin, while the pictures and languages lie in
        // nsis/share/nsis. The check has to find the second from the first, as on a Linux
        // installation of NSIS.
        startup.NsisDir = dir.File("nsis/bin");

        // Only the first row has the Shortcut flag. Switching that one off is therefore enough to
        // get the warning about a list without shortcuts. Rows that a case appends start at index
        // 2.
        project = DemoProject({Row(File("build/demo.exe"), "yes", "yes"),
                               Row(File("build/readme.txt"), "no", "yes")});
        project.setup.Write("Application Version", "1.2");
        // An empty web site is a warning of its own. With an address here the unchanged sample has
        // no problem, and a case sees only what it caused.
        project.setup.Write("Application Website", "https://example.org/");
        // The script's folder is neither the program's nor the one with the listed files, so a
        // relative path that resolves can only have been taken from here.
        scriptFolder = dir.File("scripts");
    }

    // Makes a file below the folder and gives its path.
    std::string File(const std::string& relative) const { return dir.Write(relative, "data"); }

    // Nothing is kept between calls: the members are read as they stand at that moment. A test may
    // change the project or the startup data and check the same sample again.
    std::vector<Problem> Check() const { return CheckProject(project, startup, scriptFolder); }

    TempDir dir;
    StartupData startup;
    Project project;
    std::string scriptFolder;
};

// Where a case expects its one problem.
struct Place {
    // Compared with the reported place field by field. The path is left out here because the test
    // takes it from the changed project.
    ProblemPlace::Kind kind;
    // Empty for a place in the file list, and the reported label must then be empty too.
    std::string label;
    // Counted from 0, as an index into the project's files, while the messages count rows from 1.
    // The second file is row 1 here and "row 2" in a message.
    size_t row = 0;
};

// The row stays 0, and the test compares it as well, so a problem of a setup row must report row 0
// wherever that row stands in the grid.
Place SetupRow(std::string label) {
    return {ProblemPlace::Kind::Setup, std::move(label), 0};
}
Place FileRow(size_t row) {
    return {ProblemPlace::Kind::File, {}, row};
}
// For a problem that belongs to the list and not to one of its rows, such as an empty list. The
// marker is no index and must not be used to read from the files.
Place WholeList() {
    return {ProblemPlace::Kind::File, {}, ProblemPlace::kWholeList};
}

// One way to spoil the sample and the single problem that must follow. The test makes a new
// sample, runs the change on it, checks it, and compares severity, place and message with the
// other fields, so a new case needs a table row and no new test code.
struct CheckCase {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores and must be unique within its table.
    const char* name;
    // Gets the whole sample, so it can alter setup rows, file rows, folder records and startup
    // data, and can make the files on disk that its rows name.
    std::function<void(Sample&)> change;
    Severity severity;
    Place place;
    // Only a piece is compared, so a message can be reworded around it. It should still be telling
    // enough that another problem at the same place would not match.
    const char* says; // a piece of the message
};

// GoogleTest finds this function by the type of its argument, so it has to stay in the namespace
// of CheckCase. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const CheckCase& c, std::ostream* out) {
    *out << c.name;
}

// The value is a std::string so that it can hold a NUL. The case with "Ex\\0ample" passes its
// length of 8 for that reason; a plain C string would end after "Ex".
void Set(Sample& sample, const char* label, std::string value) {
    sample.project.setup.Write(label, value);
}

// Has no members of its own. The three tables in this document run the same test body through it,
// each under its own prefix.
class ProjectCheckCases : public ::testing::TestWithParam<CheckCase> {};

// Asking for exactly one problem tests two things: that the flaw is found, and that it does not
// set off a second report. An empty version, for example, must not also be called a bad number.
TEST_P(ProjectCheckCases, FindOneProblemAtItsPlace) {
    const CheckCase& c = GetParam();
    // A new sample for each case means a new folder and project, so files and values of one case
    // cannot reach another.
    Sample sample;
    c.change(sample);
    const std::vector<Problem> problems = sample.Check();
    // This one has to stop the test, because the first problem is read below. The first two
    // messages are printed on failure, and each is asked for only when the list is long enough to
    // hold it.
    ASSERT_EQ(problems.size(), 1u) << (problems.empty() ? "" : problems[0].message + " / ")
                                   << (problems.size() > 1 ? problems[1].message : "");
    const Problem& problem = problems[0];
    EXPECT_EQ(problem.severity, c.severity) << problem.message;
    EXPECT_EQ(problem.place.kind, c.place.kind);
    EXPECT_EQ(problem.place.label, c.place.label);
    EXPECT_EQ(problem.place.row, c.place.row);
    // A path is compared only when the problem is about one row. With kWholeList as the index, the
    // next line would read outside the list.
    if (c.place.kind == ProblemPlace::Kind::File && c.place.row != ProblemPlace::kWholeList) {
        // Read after the change has run, so it is the path the case put there. The problem must
        // carry it exactly, even with a quote or a line feed in it.
        EXPECT_EQ(problem.place.path, sample.project.files[c.place.row].path);
    }
    EXPECT_NE(problem.message.find(c.says), std::string::npos) << problem.message;
    // Holds for the cases with a line break in the value too: the message has to write it as an
    // escape, as Quoted does.
    EXPECT_EQ(problem.message.find('\n'), std::string::npos) << "one sentence, one line";
}

const Severity E = Severity::Error;
const Severity W = Severity::Warning;

// One row per case the check must catch; the makensis outcome of each error case is
// proven by MakensisCheckTest.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProjectCheckCases,
    ::testing::Values(
        // Characters no quoted script value can hold.
        CheckCase{"QuoteInName", [](Sample& s) { Set(s, "Application Name", "De\"mo"); }, E,
                  SetupRow("Application Name"), "double quote"},
        CheckCase{"QuoteInPublisher",
                  [](Sample& s) { Set(s, "Application Publisher", "The \"Best\" Soft"); }, E,
                  SetupRow("Application Publisher"), "double quote"},
        CheckCase{"QuoteInWebSite",
                  [](Sample& s) { Set(s, "Application Website", "https://a\"b/"); }, E,
                  SetupRow("Application Website"), "double quote"},
        CheckCase{"QuoteInVersion", [](Sample& s) { Set(s, "Application Version", "1.\"2"); }, E,
                  SetupRow("Application Version"), "double quote"},
        CheckCase{"QuoteInPath",
                  [](Sample& s) { Set(s, "Installation Path", "$PROGRAMFILES\\\"x"); }, E,
                  SetupRow("Installation Path"), "double quote"},
        CheckCase{"QuoteInTheme", [](Sample& s) { Set(s, "Installation Graphics", "ns\"is"); }, E,
                  SetupRow("Installation Graphics"), "double quote"},
        CheckCase{"QuoteInLicense",
                  [](Sample& s) { Set(s, "Installation License", "lic\"ense.txt"); }, E,
                  SetupRow("Installation License"), "double quote"},
        CheckCase{"LineFeedInPublisher",
                  [](Sample& s) { Set(s, "Application Publisher", "Example\nSoft"); }, E,
                  SetupRow("Application Publisher"), "line break"},
        CheckCase{"CarriageReturnInWebSite",
                  [](Sample& s) { Set(s, "Application Website", "https://a/\r"); }, E,
                  SetupRow("Application Website"), "line break"},
        CheckCase{"NulInPublisher",
                  [](Sample& s) { Set(s, "Application Publisher", std::string("Ex\0ample", 8)); },
                  E, SetupRow("Application Publisher"), "NUL"},
        CheckCase{"QuoteInFilePath",
                  [](Sample& s) { s.project.files[1].path = s.File("build/say \"hi\".txt"); }, E,
                  FileRow(1), "double quote"},
        CheckCase{"LineFeedInFilePath",
                  [](Sample& s) { s.project.files[1].path = s.File("build/two\nlines.txt"); }, E,
                  FileRow(1), "line break"},
        // Versions makensis rejects or changes.
        CheckCase{"VersionPartWithABlank",
                  [](Sample& s) { Set(s, "Application Version", "1.0 beta"); }, E,
                  SetupRow("Application Version"), "makensis rejects it"},
        CheckCase{"VersionPartAbove65535",
                  [](Sample& s) { Set(s, "Application Version", "70000.1.2.3"); }, E,
                  SetupRow("Application Version"), "would carry the version 4464.1.2.3"},
        CheckCase{"VersionPartWithLetters",
                  [](Sample& s) { Set(s, "Application Version", "1.2.3-beta"); }, E,
                  SetupRow("Application Version"), "would carry the version 1.2.0.0"},
        CheckCase{"VersionOfLetters", [](Sample& s) { Set(s, "Application Version", "abc"); }, E,
                  SetupRow("Application Version"), "would carry the version 0.0.0.0"},
        CheckCase{"VersionOfFiveParts",
                  [](Sample& s) { Set(s, "Application Version", "1.2.3.4.5"); }, E,
                  SetupRow("Application Version"), "more than four parts"},
        CheckCase{"VersionWithAnEmptyPart",
                  [](Sample& s) { Set(s, "Application Version", "1..3"); }, E,
                  SetupRow("Application Version"), "would carry the version 1.0.3.0"},
        CheckCase{"VersionWithASign", [](Sample& s) { Set(s, "Application Version", "1.+2"); }, E,
                  SetupRow("Application Version"), "not a number from 0 to 65535"},
        CheckCase{"VersionWithCapitalV", [](Sample& s) { Set(s, "Application Version", "V1.2"); },
                  E, SetupRow("Application Version"), "would carry the version 0.2.0.0"},
        // What a build refuses or builds wrongly: no version, no files.
        CheckCase{"NoVersion", [](Sample& s) { Set(s, "Application Version", ""); }, E,
                  SetupRow("Application Version"),
                  "No version is given, so the installer would carry the version 0.0.0.0 and be "
                  "listed among the installed programs as \"Demo \". Type the version"},
        CheckCase{"NoFiles", [](Sample& s) { s.project.files.clear(); }, E, WholeList(),
                  "You have not entered enough information: the project needs at least one file. "
                  "Add the files"},
        // "$" read as a variable when the installer runs.
        CheckCase{"DollarInPublisher",
                  [](Sample& s) { Set(s, "Application Publisher", "Cost $100"); }, E,
                  SetupRow("Application Publisher"), "shows \"Cost 00\""},
        CheckCase{"DollarInName", [](Sample& s) { Set(s, "Application Name", "Demo $R1"); }, E,
                  SetupRow("Application Name"), "$R1"},
        CheckCase{"DollarInWebSite",
                  [](Sample& s) { Set(s, "Application Website", "https://a/$WINDIR"); }, E,
                  SetupRow("Application Website"), "https://a/<value of $WINDIR>"},
        // The theme.
        CheckCase{"IconThatIsNoIcon",
                  [](Sample& s) { Set(s, "Installation Graphics", "plain text icon"); }, E,
                  SetupRow("Installation Graphics"), "not an .ico file"},
        CheckCase{"ThemeThatGraphicsIniDoesNotName",
                  [](Sample& s) { Set(s, "Installation Graphics", "typed in"); }, E,
                  SetupRow("Installation Graphics"), "does not name the theme \"typed in\""},
        CheckCase{"DefaultThemeThatGraphicsIniDoesNotName",
                  [](Sample& s) { s.dir.Write("program/graphics.ini", "[other]\nwizard=w.bmp\n"); },
                  E, SetupRow("Installation Graphics"), "(default) stands for the theme \"nsis\""},
        CheckCase{"ThemePictureMissing",
                  [](Sample& s) { Set(s, "Installation Graphics", "missing header"); }, E,
                  SetupRow("Installation Graphics"), "Header/gone.bmp\" does not exist"},
        // The files.
        CheckCase{"MissingFile",
                  [](Sample& s) { s.project.files[1].path = s.dir.File("build/gone.txt"); }, E,
                  FileRow(1), "does not exist"},
        CheckCase{"FolderAsFile", [](Sample& s) { s.project.files[1].path = s.dir.File("build"); },
                  E, FileRow(1), "is a folder"},
        CheckCase{"SameFileTwice", [](Sample& s) { s.project.files.push_back(s.project.files[1]); },
                  E, FileRow(2), "listed in row 2 already"},
        CheckCase{"SameNameFromAnotherFolder",
                  [](Sample& s) {
                      // The row names no folder, so its readme.txt would be installed directly in
                      // $INSTDIR, where the readme of build/ goes already. The two sources are
                      // different files, and only their target is the same.
                      s.project.files.push_back(Row(s.File("build/sub/readme.txt"), "no", "no"));
                  },
                  E, FileRow(2), "same place as row 2"},
        CheckCase{"SameNameInAnotherLetterCase",
                  [](Sample& s) {
                      // On a Linux disk these are two names, but Windows would write the second
                      // file over the first. The new row is the third one, and the message names
                      // the earlier row.
                      s.project.files.push_back(Row(s.File("build/sub/README.TXT"), "no", "no"));
                  },
                  E, FileRow(2), "same place as row 2"},
        CheckCase{"SameFolderInAnotherLetterCase",
                  [](Sample& s) {
                      // The existing row moves to a subfolder first. Both rows then have a folder,
                      // spelled in different letter case, and the message must show the path with
                      // the spelling of the earlier row.
                      s.project.files[1].folder = "Docs\\EN";
                      s.project.files.push_back(
                          Row(s.File("build/sub/readme.txt"), "no", "no", "docs\\en"));
                  },
                  E, FileRow(2), "$INSTDIR\\Docs\\EN\\readme.txt"},
        CheckCase{"LinksFromTwoFoldersWithOneName",
                  [](Sample& s) {
                      // The folder "tools" keeps the two programs apart on disk, so the files do
                      // not collide. Their links do, because the links of all rows go into one
                      // Start menu folder and are named after the file: demo.exe.lnk twice.
                      s.project.files.push_back(
                          Row(s.File("build/sub/demo.exe"), "yes", "no", "tools"));
                  },
                  E, FileRow(2), "same name as the link of row 1"},
        CheckCase{"LinkNamedAsTheUninstallersLink",
                  [](Sample& s) {
                      // A link takes the file's name plus ".lnk". A file called "Uninstall Demo"
                      // thus gets the very link name that the uninstaller of an application named
                      // Demo uses.
                      s.project.files.push_back(Row(s.File("build/Uninstall Demo"), "yes", "no"));
                  },
                  E, FileRow(2), "uninstaller's link"},
        // The application name.
        CheckCase{"LongName", [](Sample& s) { Set(s, "Application Name", std::string(300, 'N')); },
                  E, SetupRow("Application Name"), "more than the 255"},
        CheckCase{"EmptyName", [](Sample& s) { Set(s, "Application Name", ""); }, E,
                  SetupRow("Application Name"), "every program"},
        CheckCase{"NameOfBlanks", [](Sample& s) { Set(s, "Application Name", "  "); }, E,
                  SetupRow("Application Name"), "every program"},
        CheckCase{"NameWithColon", [](Sample& s) { Set(s, "Application Name", "Demo: Pro"); }, E,
                  SetupRow("Application Name"), "\":\""},
        // The installer's file name.
        CheckCase{"NoInstallerFile", [](Sample& s) { Set(s, "Installer File", " "); }, E,
                  SetupRow("Installer File"), "needs a file name"},
        CheckCase{"InstallerFileInAFolder",
                  [](Sample& s) { Set(s, "Installer File", "out\\setup.exe"); }, E,
                  SetupRow("Installer File"), "contains \"\\\""},
        CheckCase{"InstallerFileWithAnUnknownDefine",
                  [](Sample& s) { Set(s, "Installer File", "${BUILD}.exe"); }, E,
                  SetupRow("Installer File"), "not a setup row's"},
        CheckCase{"InstallerFileOf300Bytes",
                  [](Sample& s) { Set(s, "Installer File", std::string(296, 'n') + ".exe"); }, E,
                  SetupRow("Installer File"), "300 bytes long, more than the 255"},
        CheckCase{"InstallerFileEndingInADot",
                  [](Sample& s) { Set(s, "Installer File", "${APPLICATION_NAME}."); }, E,
                  SetupRow("Installer File"), "ends in a dot"},
        CheckCase{"InstallerFileThatIsNoProgram",
                  [](Sample& s) { Set(s, "Installer File", "${APPLICATION_NAME}.zip"); }, W,
                  SetupRow("Installer File"), "does not end in \".exe\""},
        CheckCase{"NameWithSlash", [](Sample& s) { Set(s, "Application Name", "A/B"); }, E,
                  SetupRow("Application Name"), "\"/\""},
        CheckCase{"NameWithBackslash", [](Sample& s) { Set(s, "Application Name", "A\\B"); }, E,
                  SetupRow("Application Name"), "\"\\\""},
        CheckCase{"NameWithStar", [](Sample& s) { Set(s, "Application Name", "A*"); }, E,
                  SetupRow("Application Name"), "\"*\""},
        CheckCase{"NameWithTab", [](Sample& s) { Set(s, "Application Name", "A\tB"); }, E,
                  SetupRow("Application Name"), "control character"},
        CheckCase{"NameEndingInADot", [](Sample& s) { Set(s, "Application Name", "Demo Inc."); }, E,
                  SetupRow("Application Name"), "ends in a dot"},
        CheckCase{"NameEndingInABlank", [](Sample& s) { Set(s, "Application Name", "Demo "); }, E,
                  SetupRow("Application Name"), "ends in a blank"},
        // The license.
        CheckCase{"MissingLicense",
                  [](Sample& s) { Set(s, "Installation License", s.dir.File("gone.txt")); }, E,
                  SetupRow("Installation License"), "does not exist"},
        CheckCase{"LicenseThatIsAFolder",
                  [](Sample& s) { Set(s, "Installation License", s.dir.File("build")); }, E,
                  SetupRow("Installation License"), "is a folder"},
        CheckCase{"LicenseOfBinaryBytes",
                  [](Sample& s) {
                      // The length of 11 is needed because the ninth byte is a NUL. Without it the
                      // file would end there and lack the two bytes after it, which cannot occur
                      // in UTF-8.
                      Set(s, "Installation License",
                          s.dir.Write("license.png", std::string("\x89PNG\r\n\x1A\n\0\xFF\xFE", 11)));
                  },
                  E, SetupRow("Installation License"), "neither text nor RTF"},
        CheckCase{"LicenseInUtf16WithACutCharacter",
                  [](Sample& s) {
                      // Seven bytes: the two of the UTF-16 byte order mark, two each for L and i,
                      // and only one for c. The odd count makes the last character incomplete, so
                      // the mark at the start is not enough for the file to pass as text.
                      Set(s, "Installation License", s.dir.Write("license.txt", std::string("\xFF\xFEL\0i\0c", 7)));
                  },
                  E, SetupRow("Installation License"), "neither text nor RTF"},
        // Warnings.
        CheckCase{"EmptyLicense",
                  [](Sample& s) { Set(s, "Installation License", s.dir.Write("license.txt", "")); },
                  W, SetupRow("Installation License"), "is empty"},
        CheckCase{"WebSiteWithoutScheme",
                  [](Sample& s) { Set(s, "Application Website", "www.example.org"); }, W,
                  SetupRow("Application Website"), "not an http:// or https:// address"},
        CheckCase{"NoWebSite", [](Sample& s) { Set(s, "Application Website", ""); }, W,
                  SetupRow("Application Website"), "No web site"},
        CheckCase{"RelativeInstallPath",
                  [](Sample& s) { Set(s, "Installation Path", "Programs\\Demo"); }, W,
                  SetupRow("Installation Path"), "neither a $ variable"},
        CheckCase{"NoShortcutRow", [](Sample& s) { s.project.files[0].shortcut = "no"; }, W,
                  WholeList(), "No file has the Shortcut flag"},
        // The custom code file, relative to the script's folder as the "..." stores it.
        CheckCase{"CustomCodeMissing", [](Sample& s) { Set(s, "Custom Code", "gone.nsh"); }, E,
                  SetupRow("Custom Code"), "so makensis cannot include it"},
        CheckCase{"CustomCodeWithoutKnownMacro",
                  [](Sample& s) {
                      // Written into the script's folder, because the setup row below holds a bare
                      // file name that is looked up there. The macro is complete but has a name
                      // the installer does not call.
                      s.dir.Write("scripts/custom.nsh", "!macro mine\n!macroend\n");
                      Set(s, "Custom Code", "custom.nsh");
                  },
                  W, SetupRow("Custom Code"), "defines none of the macros"},
        CheckCase{"CustomCodeNearMiss",
                  [](Sample& s) {
                      // The first macro is a known one, which rules out the warning that none is
                      // defined. The second is written with blanks in front, capitals, a double
                      // blank and a carriage return, and must still be read as a macro to be
                      // reported for its missing letter.
                      s.dir.Write("scripts/custom.nsh", "!macro customInit\n!macroend\n"
                                                        "  !MACRO  customInstal\r\n!macroend\n");
                      Set(s, "Custom Code", "custom.nsh");
                  },
                  W, SetupRow("Custom Code"), "\"customInstal\", which the installer never "
                                              "runs. Did you mean \"customInstall\"?"},
        // The rows of the installer's kind.
        CheckCase{"MainProgramNotListed", [](Sample& s) { Set(s, "Main Program", "gone.exe"); }, E,
                  SetupRow("Main Program"), "\"gone.exe\" is not a program of the file list"},
        CheckCase{"MainProgramThatIsNoProgram",
                  [](Sample& s) { Set(s, "Main Program", "readme.txt"); }, E,
                  SetupRow("Main Program"), "is not a program of the file list"},
        CheckCase{"DesktopShortcutWithoutMainProgram",
                  [](Sample& s) { Set(s, "Desktop Shortcut", "yes"); }, E,
                  SetupRow("Desktop Shortcut"), "none is chosen"},
        CheckCase{"RunAfterInstallWithoutMainProgram",
                  [](Sample& s) { Set(s, "Run After Install", "yes"); }, E,
                  SetupRow("Run After Install"), "none is chosen"},
        CheckCase{"ArchitectureNotAChoice",
                  [](Sample& s) { Set(s, "Installer Architecture", "x64"); }, E,
                  SetupRow("Installer Architecture"), "\"x64\" is not one of the choices"},
        CheckCase{"InstallForNotAChoice", [](Sample& s) { Set(s, "Install For", "everyone"); }, E,
                  SetupRow("Install For"), "\"All users\", \"Current user\", \"Ask\""},
        CheckCase{"DesktopShortcutNeitherYesNorNo",
                  [](Sample& s) { Set(s, "Desktop Shortcut", "Yes"); }, E,
                  SetupRow("Desktop Shortcut"), "is not one of the choices"}),
    [](const ::testing::TestParamInfo<CheckCase>& param) { return std::string(param.param.name); });

// A row for a file of this name in the build folder, made on disk unless `make` is false.
void ListFileNamed(Sample& s, const std::string& name, bool make = true) {
    // A name of 300 bytes is longer than Linux file systems usually allow, so that case asks only
    // for the path and makes no file. The check must then complain about the name and not also
    // about a missing file.
    const std::string path = make ? s.File("build/sub/" + name) : s.dir.File("build/sub/" + name);
    // In a new sample this is the third row, index 2, which is why the cases that use this helper
    // expect FileRow(2).
    s.project.files.push_back(Row(path, "no", "yes"));
}

// Names Windows cannot hold or makensis reads as something else, values that would not
// show as typed, and what makensis itself refuses: each an error with its reason.
INSTANTIATE_TEST_SUITE_P(
    NamesAndValues, ProjectCheckCases,
    ::testing::Values(
        CheckCase{"FileNamedStar", [](Sample& s) { ListFileNamed(s, "*"); }, E, FileRow(2),
                  "contains \"*\""},
        CheckCase{"FileNamedWildcardDat", [](Sample& s) { ListFileNamed(s, "*.dat"); }, E,
                  FileRow(2), "contains \"*\""},
        CheckCase{"FileNamedWithQuestionMark", [](Sample& s) { ListFileNamed(s, "q?.txt"); }, E,
                  FileRow(2), "contains \"?\""},
        CheckCase{"FileNamedStarInside", [](Sample& s) { ListFileNamed(s, "star*.txt"); }, E,
                  FileRow(2), "contains \"*\""},
        CheckCase{"FileNamedWithAColon", [](Sample& s) { ListFileNamed(s, "a:b.txt"); }, E,
                  FileRow(2), "\"a:b.txt\" contains \":\""},
        CheckCase{"FileNamedCon", [](Sample& s) { ListFileNamed(s, "CON.txt"); }, E, FileRow(2),
                  "reserved by Windows for a device"},
        CheckCase{"FileNamedNul", [](Sample& s) { ListFileNamed(s, "nul"); }, E, FileRow(2),
                  "reserved by Windows for a device"},
        CheckCase{"FileNameEndingInADot", [](Sample& s) { ListFileNamed(s, "trail."); }, E,
                  FileRow(2), "ends in a dot"},
        CheckCase{"FileNameEndingInABlank", [](Sample& s) { ListFileNamed(s, "trail "); }, E,
                  FileRow(2), "ends in a blank"},
        CheckCase{"FileNameWithATab", [](Sample& s) { ListFileNamed(s, "a\tb.txt"); }, E,
                  FileRow(2), "control character"},
        CheckCase{"FileNameWithLessThan", [](Sample& s) { ListFileNamed(s, "lt<.txt"); }, E,
                  FileRow(2), "contains \"<\""},
        CheckCase{"FileNameWithABar", [](Sample& s) { ListFileNamed(s, "pi|pe.txt"); }, E,
                  FileRow(2), "contains \"|\""},
        CheckCase{"FileNameOf300Bytes",
                  [](Sample& s) { ListFileNamed(s, std::string(300, 'n'), false); }, E, FileRow(2),
                  "300 bytes long, more than the 255"},
        CheckCase{"FileNameWithABackslash", [](Sample& s) { ListFileNamed(s, "back\\slash.txt"); },
                  E, FileRow(2), "\"back\\slash.txt\" contains \"\\\""},
        CheckCase{"FileNameWithADefine",
                  [](Sample& s) { ListFileNamed(s, "${APPLICATION_NAME}.txt"); }, E, FileRow(2),
                  "contains \"${\""},
        CheckCase{"FileNameNotUtf8", [](Sample& s) { ListFileNamed(s, "caf\xE9.txt"); }, E,
                  FileRow(2), "caf\\xE9.txt\" holds bytes that are not UTF-8"},
        CheckCase{"FileOverTwoGibibytes",
                  [](Sample& s) {
                      // Makes a small file first, since resize_file needs one that exists.
                      ListFileNamed(s, "big.dat");
                      // Grows the file to 2147483648 bytes, which is 2 to the power of 31 and one
                      // more than the largest signed 32-bit number; this size must already be
                      // refused. No data is written, so it takes little room where the file system
                      // supports sparse files. The 1 has a wide type because shifting an int by 31
                      // would not give a positive number.
                      std::filesystem::resize_file(s.project.files.back().path,
                                                   std::uintmax_t{1} << 31);
                  },
                  E, FileRow(2), "more than the 2 GiB"},
        CheckCase{"FileNamedAsTheUninstaller", [](Sample& s) { ListFileNamed(s, "uninstall.EXE"); },
                  E, FileRow(2),
                  "\"$INSTDIR\\uninstall.EXE\", where the installer writes its uninstaller"},
        // Values.
        CheckCase{"NameOfARegister", [](Sample& s) { Set(s, "Application Name", "$0"); }, E,
                  SetupRow("Application Name"), "uninstall entries of every program"},
        CheckCase{"NameOfAnUpperRegister", [](Sample& s) { Set(s, "Application Name", "$R0"); }, E,
                  SetupRow("Application Name"), "uninstall entries of every program"},
        CheckCase{"NameOfRegister9", [](Sample& s) { Set(s, "Application Name", "$9"); }, E,
                  SetupRow("Application Name"), "uninstall entries of every program"},
        CheckCase{"NameOfTheStartMenuVariable",
                  [](Sample& s) { Set(s, "Application Name", "$STARTMENU_FOLDER"); }, E,
                  SetupRow("Application Name"), "uninstall entries of every program"},
        CheckCase{"NameOfTheNsisFolder",
                  [](Sample& s) { Set(s, "Application Name", "${NSISDIR}"); }, E,
                  SetupRow("Application Name"), "makensis replaces \"${NSISDIR}\""},
        CheckCase{"NameOfADefine",
                  [](Sample& s) { Set(s, "Application Name", "${APPLICATION_NAME}"); }, E,
                  SetupRow("Application Name"), "makensis replaces \"${APPLICATION_NAME}\""},
        CheckCase{"NameOfALanguageString",
                  [](Sample& s) { Set(s, "Application Name", "$(^Name)"); }, E,
                  SetupRow("Application Name"), "makensis replaces \"$(^Name)\""},
        CheckCase{"PublisherWithAnEnvironmentVariable",
                  [](Sample& s) { Set(s, "Application Publisher", "A $%USER% B"); }, E,
                  SetupRow("Application Publisher"), "makensis replaces \"$%USER%\""},
        CheckCase{"PublisherWithAnEscape",
                  [](Sample& s) { Set(s, "Application Publisher", "A$\\nB"); }, E,
                  SetupRow("Application Publisher"), "makensis replaces \"$\\n\""},
        CheckCase{"PublisherWithAWordMakensisDoesNotKnow",
                  [](Sample& s) { Set(s, "Application Publisher", "At $HOME"); }, W,
                  SetupRow("Application Publisher"), "Write $$HOME"},
        CheckCase{"PublisherNotUtf8", [](Sample& s) { Set(s, "Application Publisher", "Caf\xE9"); },
                  E, SetupRow("Application Publisher"),
                  "\"Caf\\xE9\" holds bytes that are not UTF-8"},
        CheckCase{"NameNotUtf8", [](Sample& s) { Set(s, "Application Name", "Caf\xE9"); }, E,
                  SetupRow("Application Name"), "not UTF-8"},
        CheckCase{"VerticalTabInPublisher",
                  [](Sample& s) { Set(s, "Application Publisher", "A\vB"); }, E,
                  SetupRow("Application Publisher"), "control character (\\x0B)"},
        CheckCase{"FormFeedInWebSite",
                  [](Sample& s) { Set(s, "Application Website", "https://a/\fb"); }, E,
                  SetupRow("Application Website"), "control character (\\x0C)"},
        CheckCase{"PublisherOverTheInstallersStrings",
                  [](Sample& s) { Set(s, "Application Publisher", std::string(990, 'P')); }, E,
                  SetupRow("Application Publisher"), "text of 1025 characters"},
        CheckCase{
            "WebSiteOverALine",
            [](Sample&
                   s) { Set(s, "Application Website", "https://a/" + std::string(17000, 'w')); },
            E, SetupRow("Application Website"), "more than the 1,023"},
        // The install path must be a folder of the product's own.
        CheckCase{"InstallPathOfWindows", [](Sample& s) { Set(s, "Installation Path", "$WINDIR"); },
                  E, SetupRow("Installation Path"), "a folder of Windows or of the user"},
        CheckCase{"InstallPathOfTheSystem",
                  [](Sample& s) { Set(s, "Installation Path", "$SYSDIR\\"); }, E,
                  SetupRow("Installation Path"), "such as \"$SYSDIR\\Demo\""},
        CheckCase{"InstallPathOfWindowsByDrive",
                  [](Sample& s) { Set(s, "Installation Path", "c:\\windows\\"); }, E,
                  SetupRow("Installation Path"), "a folder of Windows"},
        CheckCase{"InstallPathOfADriveRoot", [](Sample& s) { Set(s, "Installation Path", "C:\\"); },
                  E, SetupRow("Installation Path"), "the root of a drive"},
        CheckCase{"InstallPathOfADrive", [](Sample& s) { Set(s, "Installation Path", "D:"); }, E,
                  SetupRow("Installation Path"), "the root of a drive"},
        CheckCase{"InstallPathOfTheDesktop",
                  [](Sample& s) { Set(s, "Installation Path", "$DESKTOP"); }, E,
                  SetupRow("Installation Path"), "not a folder of the product's own"},
        CheckCase{"InstallPathOfDocuments",
                  [](Sample& s) { Set(s, "Installation Path", "$DOCUMENTS"); }, E,
                  SetupRow("Installation Path"), "not a folder of the product's own"},
        CheckCase{"InstallPathOfTheProfile",
                  [](Sample& s) { Set(s, "Installation Path", "$PROFILE"); }, E,
                  SetupRow("Installation Path"), "not a folder of the product's own"},
        CheckCase{"InstallPathOfTemp", [](Sample& s) { Set(s, "Installation Path", "$TEMP"); }, E,
                  SetupRow("Installation Path"), "not a folder of the product's own"},
        CheckCase{"InstallPathOfProgramFiles",
                  [](Sample& s) { Set(s, "Installation Path", "$PROGRAMFILES"); }, E,
                  SetupRow("Installation Path"), "not a folder of the product's own"},
        CheckCase{"InstallPathOfProgramFiles64",
                  [](Sample& s) { Set(s, "Installation Path", "$PROGRAMFILES64\\"); }, E,
                  SetupRow("Installation Path"), "not a folder of the product's own"},
        CheckCase{"InstallPathOfAppData",
                  [](Sample& s) { Set(s, "Installation Path", "$APPDATA"); }, E,
                  SetupRow("Installation Path"), "not a folder of the product's own"},
        CheckCase{"InstallPathOfLocalAppData",
                  [](Sample& s) { Set(s, "Installation Path", "$LOCALAPPDATA"); }, E,
                  SetupRow("Installation Path"), "not a folder of the product's own"},
        CheckCase{"InstallPathOfCommonFiles",
                  [](Sample& s) { Set(s, "Installation Path", "$COMMONFILES"); }, E,
                  SetupRow("Installation Path"), "not a folder of the product's own"},
        CheckCase{"InstallPathLeadingOutward",
                  [](Sample& s) { Set(s, "Installation Path", "$PROGRAMFILES\\.."); }, E,
                  SetupRow("Installation Path"), "holds \"..\""},
        CheckCase{"InstallPathLeadingOutwardInside",
                  [](Sample& s) { Set(s, "Installation Path", "C:\\Apps\\..\\Windows\\x"); }, E,
                  SetupRow("Installation Path"), "holds \"..\""},
        // The languages: makensis needs a Modern UI file for each, and each once.
        CheckCase{"LanguageThisNsisLacks",
                  [](Sample& s) { Set(s, "Languages", "German, Klingon, English"); }, E,
                  SetupRow("Languages"), "\"Klingon\" is not a language of this NSIS"},
        CheckCase{"LanguageOnlyNsisItselfHas",
                  [](Sample& s) { Set(s, "Languages", "English, German.nlf"); }, E,
                  SetupRow("Languages"), "\"German.nlf\" is not a language"},
        CheckCase{"LanguageInOtherLetterCase", [](Sample& s) { Set(s, "Languages", "german"); }, E,
                  SetupRow("Languages"), "Did you mean \"German\"?"},
        CheckCase{"LanguageTwice", [](Sample& s) { Set(s, "Languages", "German, English,German"); },
                  E, SetupRow("Languages"), "\"German\" is listed twice"}),
    [](const ::testing::TestParamInfo<CheckCase>& param) { return std::string(param.param.name); });

// Names Windows holds as one (it compares them over Unicode's simple case mapping): a
// pair in one folder is an error that names both rows.
TEST(ProjectCheck, NamesWindowsHoldsAsOneAreAnErrorNamingBothRows) {
    // Written as UTF-8 bytes, so the pairs do not depend on how an editor shows them. They come
    // from Latin, Cyrillic, Greek, Armenian and fullwidth letters, all of them outside ASCII, so a
    // comparison that folds only A to Z would miss each one.
    const std::pair<const char*, const char*> pairs[] = {
        {"x\xC8\x98", "x\xC8\x99"},       // xȘ xș
        {"\xD2\x90", "\xD2\x91"},         // Ґ ґ
        {"\xEF\xBC\xA1", "\xEF\xBD\x81"}, // Ａ ａ
        {"\xC7\x8D", "\xC7\x8E"},         // Ǎ ǎ
        {"\xC6\x91", "\xC6\x92"},         // Ƒ ƒ
        {"\xCE\x86", "\xCE\xAC"},         // Ά ά
        {"\xD4\xB1", "\xD5\xA1"},         // Ա ա
        {"\xE1\xBD\x88", "\xE1\xBD\x80"}, // Ὀ ὀ
    };
    for (const auto& [upper, lower] : pairs) {
        // A new sample for each pair keeps the indexes the same: the upper-case name becomes row 2
        // and the lower-case one row 3.
        Sample sample;
        ListFileNamed(sample, std::string(upper) + ".txt");
        // The second file lies in build/ and the first in build/sub/. They are separate files even
        // on a disk that ignores letter case, and still share one target, since neither row names
        // an install folder.
        sample.project.files.push_back(
            Row(sample.File("build/" + std::string(lower) + ".txt"), "no", "yes"));
        const std::vector<Problem> problems = sample.Check();
        ASSERT_EQ(problems.size(), 1u) << upper;
        EXPECT_EQ(problems[0].severity, Severity::Error);
        // Index 3 is the later of the two rows. The "row 3" in the message below is the earlier
        // one, index 2, because messages count from 1.
        EXPECT_EQ(problems[0].place.row, 3u);
        EXPECT_NE(
            problems[0].message.find("same place as row 3 (\"" + sample.project.files[2].path),
            std::string::npos)
            << problems[0].message;
        // In two folders, the same names are two files.
        sample.project.files[3].folder = "other";
        // The check is run again on the same sample, where only the target folder of one row has
        // changed. This shows that the folder is part of the comparison and that the names
        // themselves are allowed.
        EXPECT_TRUE(sample.Check().empty()) << upper;
    }
}

TEST(ProjectCheck, TheUninstallersNameIsFreeBelowTheInstallFolder) {
    Sample sample;
    ListFileNamed(sample, "Uninstall.exe");
    // Directly in the install folder this name is an error, as the case FileNamedAsTheUninstaller
    // expects. With the folder set, the file goes to $INSTDIR\tools and leaves the uninstaller's
    // place free.
    sample.project.files.back().folder = "tools";
    EXPECT_TRUE(sample.Check().empty());
}

// What the check must let pass: every form the generator and makensis take as meant.
TEST(ProjectCheck, ValuesThatCompileAsMeantPass) {
    // This one sample is changed step by step and not reset, so a later check also covers the
    // values set before it. When one fails, look at the earlier values too.
    Sample sample;
    // The base of the tests that count problems: if the untouched sample had one, each of those
    // counts would be off.
    EXPECT_TRUE(sample.Check().empty());
    // These are the edges of what is accepted: a small v in front, four parts, leading zeros, the
    // highest value of a part, and a dot at the end. The case VersionWithAnEmptyPart shows that an
    // empty part in the middle is refused.
    for (const char* version : {"v1.2", "1.2.3.4", "07.08", "65535.0.0.65535", "1.2."}) {
        sample.project.setup.Write("Application Version", version);
        EXPECT_TRUE(sample.Check().empty()) << version;
    }
    // Puts back a plain version, so the checks that follow do not rest on the last odd form of the
    // loop.
    sample.project.setup.Write("Application Version", "1.2");
    // A folder below a drive, below a variable, below a define and on a network share, and the
    // default. What they share is a folder for the product; "$PROGRAMFILES64" alone is an error in
    // the cases above, and with "\\Demo" after it passes.
    for (const char* path : {"C:\\Demo", "$PROGRAMFILES64\\Demo", "${INSTALL_ROOT}\\x",
                             "\\\\server\\share\\Demo", "(default)"}) {
        sample.project.setup.Write("Installation Path", path);
        const std::vector<Problem> problems = sample.Check();
        EXPECT_TRUE(problems.empty())
            << path << ": " << (problems.empty() ? "" : problems[0].message);
    }
    // "$$" is a plain "$".
    sample.project.setup.Write("Application Publisher", "Cost $$100 $$abc $$0 $${x}");
    sample.project.setup.Write("Application Website", "HTTPS://example.org/");
    // A letter beyond ASCII and a digit are fine in a name, as long as the bytes are valid UTF-8.
    // The single byte \xE9 in the case NameNotUtf8 is not.
    sample.project.setup.Write("Application Name", "Démo 2");
    EXPECT_TRUE(sample.Check().empty());
    // A license page, a second shortcut, and one file name in two folders of the install.
    sample.project.setup.Write("Installation License", sample.File("build/license.txt"));
    // A second row with the Shortcut flag. Its link name differs from that of demo.exe, so both
    // links can stand in the same Start menu folder.
    sample.project.files.push_back(Row(sample.File("build/sub/Other.TXT"), "yes", "no"));
    // Has the same file name as row 2, but the target is $INSTDIR\docs\readme.txt.
    sample.project.files.push_back(Row(sample.File("build/sub/readme.txt"), "no", "yes", "docs"));
    // Here even the source file is the one of row 2. Listing a file twice is accepted when the
    // copies go to different folders, so the duplicate check cannot go by the source path alone.
    sample.project.files.push_back(Row(sample.File("build/readme.txt"), "no", "yes", "docs\\old"));
    EXPECT_TRUE(sample.Check().empty());
    // A listed main program (its name as Windows compares it) with its links, and every
    // choice of the kind.
    sample.project.setup.Write("Main Program", "DEMO.exe");
    // This and the next row are accepted only because a main program has been set just before.
    // Without one, each is an error saying that none is chosen.
    sample.project.setup.Write("Desktop Shortcut", "yes");
    sample.project.setup.Write("Run After Install", "yes");
    // These values must match a choice letter for letter. "x64" here, or "everyone" in the next
    // row, is refused by the cases above.
    sample.project.setup.Write("Installer Architecture", "64-bit");
    sample.project.setup.Write("Install For", "Ask");
    sample.project.setup.Write("Compression", "LZMA (smallest)");
    // Languages of this NSIS in any order, with blanks or none after the commas.
    sample.project.setup.Write("Languages", "French,German , English");
    // One check for all rows set since the last one, so the first message is printed to show which
    // of them failed.
    const std::vector<Problem> problems = sample.Check();
    EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems[0].message);
}

// The sample's folder build/ as Add folder records it: its two files, and a third the
// user left out of the list.
void RecordBuildFolder(Sample& s) {
    // The first two records come from the rows as they stand, so a case has to call this before it
    // changes or removes those rows.
    RecordFile(s.project.addedFolders, s.project.files[0].path);
    RecordFile(s.project.addedFolders, s.project.files[1].path);
    // Makes the file and records it, but adds no row. The record then knows three files and the
    // list two. The warning is about files missing from the record, so debug.pdb must not be named
    // in it.
    RecordFile(s.project.addedFolders, s.File("build/debug.pdb"));
}

// A folder added whole that gains files: a warning on its first row.
INSTANTIATE_TEST_SUITE_P(
    StaleFolders, ProjectCheckCases,
    ::testing::Values(
        CheckCase{"AFileAddedOnDisk",
                  [](Sample& s) {
                      // From here on the record holds demo.exe, readme.txt and debug.pdb, and
                      // anything else in build/ counts as added later.
                      RecordBuildFolder(s);
                      // Now four files lie in build/, and one of them is not in the record. The
                      // message must be in the singular and name only that one, not the recorded
                      // file without a row.
                      s.File("build/new.dll");
                  },
                  W, FileRow(0), "holds a file added since its files were: \"new.dll\". Add it"},
        CheckCase{"ManyNamedByTheFirstThree",
                  [](Sample& s) {
                      RecordBuildFolder(s);
                      // Made out of order on purpose. The message has to sort the names, show the
                      // first three and count the rest: a, b and c, then "1 more" for d.
                      for (const char* name : {"d.dll", "a.dll", "c.dll", "b.dll"}) {
                          s.File(std::string("build/") + name);
                      }
                  },
                  W, FileRow(0),
                  "4 files added since its files were: \"a.dll\", \"b.dll\", \"c.dll\" and 1 more"},
        CheckCase{"OnTheRowsOfItsOwnFolder",
                  [](Sample& s) {
                      // Gives build/sub a row of its own at index 2, which is where the warning
                      // has to appear.
                      s.project.files.push_back(Row(s.File("build/sub/plugin.dll"), "no", "yes"));
                      s.project.files.back().folder = "plugins";
                      // Only build/sub gets a record. The folder build/ has none, so its rows 0
                      // and 1 must stay without a warning.
                      RecordFile(s.project.addedFolders, s.project.files[2].path);
                      // Lies beside plugin.dll but is not in the record of their folder.
                      s.File("build/sub/new-plugin.dll");
                  },
                  W, FileRow(2), "\"new-plugin.dll\""},
        // Added with its subfolders: a subfolder it did not hold, or whose rows are all
        // gone, counts too; its files are named by their path below the folder.
        CheckCase{"AFileInANewSubfolder",
                  [](Sample& s) {
                      RecordBuildFolder(s);
                      // Marks build/ as added with everything below it. Without this line the new
                      // file in build/sub would be passed over, as the case "a new subfolder of an
                      // earlier record" shows.
                      RecordTree(s.project.addedFolders, s.dir.File("build"));
                      // The subfolder has neither a row nor a record, so the warning goes to the
                      // first row of build/, and the name must include "sub/" to say where the
                      // file is.
                      s.File("build/sub/new.dll");
                  },
                  W, FileRow(0), "holds a file added since its files were: \"sub/new.dll\"."},
        CheckCase{"AFileNewInASubfolderWhoseRowsAreGone",
                  [](Sample& s) {
                      RecordBuildFolder(s);
                      RecordTree(s.project.addedFolders, s.dir.File("build"));
                      // The file exists and is recorded but has no row, like one the user took off
                      // the list. It must not be counted: the message speaks of one file, not two.
                      RecordFile(s.project.addedFolders, s.File("build/sub/old.txt"));
                      s.File("build/sub/new.dll");
                  },
                  W, FileRow(0), "holds a file added since its files were: \"sub/new.dll\"."}),
    [](const ::testing::TestParamInfo<CheckCase>& param) { return std::string(param.param.name); });

// What the staleness warning lets pass: files left out when the folder was added or
// removed from the list after, a folder without a record, the project's own files.
TEST(ProjectCheck, FoldersWithoutNewFilesPass) {
    // Each entry prepares a sample that must give no problem at all; the text is printed when it
    // does. They are the counterparts of the cases that warn, often different from one of them in
    // a single step.
    const std::vector<std::pair<const char*, std::function<void(Sample&)>>> cases{
        {"unchanged", [](Sample& s) { RecordBuildFolder(s); }},
        {"a row removed",
         [](Sample& s) {
             // The record is made while both rows are there. Taking the last row off leaves
             // readme.txt on disk and in the record, so it is not new.
             RecordBuildFolder(s);
             s.project.files.pop_back();
         }},
        {"no record", [](Sample& s) { s.File("build/new.dll"); }},
        {"a subfolder left out on purpose",
         [](Sample& s) {
             // The same steps as in the case with a new file below build/sub, except that no
             // unrecorded file is made. A subfolder without rows is therefore no reason for a
             // warning by itself.
             RecordBuildFolder(s);
             RecordTree(s.project.addedFolders, s.dir.File("build"));
             RecordFile(s.project.addedFolders, s.File("build/sub/old.txt"));
         }},
        // A record saved before subfolders were kept knows only the folders themselves.
        {"a new subfolder of an earlier record",
         [](Sample& s) {
             // RecordTree is not called, so nothing says that subfolders were added too, and the
             // file below has to be ignored.
             RecordBuildFolder(s);
             s.File("build/sub/new.dll");
         }},
        {"a record of another folder",
         [](Sample& s) {
             // Only a path is recorded here and no file is made. A record exists, but not for
             // build/, so the new file there must not be measured against it.
             RecordFile(s.project.addedFolders, s.dir.File("elsewhere/a.txt"));
             s.File("build/new.dll");
         }},
        {"only the project's own files",
         [](Sample& s) {
             RecordBuildFolder(s);
             // The script now lies among the listed files, so what the project itself writes ends
             // up in the recorded folder and would look like added files if it were not left out.
             s.scriptFolder = s.dir.File("build");
             // The extension in capitals checks that scripts are recognised whatever their letter
             // case, and the name shows that it need not be this project's own script.
             s.File("build/Other.NSI");
             // The name is worked out from the setup rows by the same function the program uses,
             // so the test still fits when the name pattern or the version of the sample changes.
             s.File("build/" + InstallerFileName(s.project.setup));
         }},
    };
    for (const auto& [name, change] : cases) {
        // Made inside the loop, since the changes leave files and records behind that would spoil
        // the next entry.
        Sample sample;
        change(sample);
        const std::vector<Problem> problems = sample.Check();
        EXPECT_TRUE(problems.empty())
            << name << ": " << (problems.empty() ? "" : problems[0].message);
    }
}

TEST(ProjectCheck, RelativePathsAreTakenFromTheScriptsFolder) {
    Sample sample;
    // Both files are made in the script's folder and nowhere else, so their bare names can be
    // found only by starting from there.
    sample.File("scripts/license.txt");
    sample.File("scripts/app.exe");
    sample.project.setup.Write("Installation License", "license.txt");
    sample.project.files.push_back(Row("app.exe", "no", "no"));
    EXPECT_TRUE(sample.Check().empty());

    // Nothing changes but the folder the paths start from, and the files stay where they are. Both
    // names now lead into program/, where neither exists.
    sample.scriptFolder = sample.dir.File("program");
    const std::vector<Problem> problems = sample.Check();
    // Exactly two, because the sample's own rows hold absolute paths and do not depend on the
    // script's folder.
    ASSERT_EQ(problems.size(), 2u);
    // The setup row is reported before the file row, although both have the same cause.
    EXPECT_EQ(problems[0].place.label, "Installation License");
    EXPECT_EQ(problems[1].place.row, 2u);
}

TEST(ProjectCheck, WithoutAnNsisDataFolderThePicturesAreLeftToMakensis) {
    Sample sample;
    // The constructor has already removed the NSISDIR variable, so with this path empty the check
    // has no folder in which to look for pictures and languages.
    sample.startup.NsisDir.clear();
    // Each of these two rows is an error when the data folder is known. Here neither can be
    // decided, and the check must stay silent instead of reporting files it could not look for.
    sample.project.setup.Write("Installation Graphics", "missing header");
    sample.project.setup.Write("Languages", "Klingon, English");
    EXPECT_TRUE(sample.Check().empty());
    // A theme that graphics.ini does not name fails wherever NSIS is.
    sample.project.setup.Write("Installation Graphics", "typed in");
    // Only the theme is reported. Its name is looked up in graphics.ini, which does not depend on
    // NSIS, while the unknown language is still passed over.
    EXPECT_EQ(sample.Check().size(), 1u);
}

// An installed copy reads graphics.ini from its data folder, not beside the program.
TEST(ProjectCheck, ThemesComeFromTheConfigurationFolder) {
    Sample sample;
    std::filesystem::create_directories(sample.dir.File("usr/share/quarix"));
    // The file is moved, not copied. A check that still looked beside the program would find no
    // theme there and report one, so an empty result proves that the other folder was read.
    std::filesystem::rename(sample.dir.File("program/graphics.ini"),
                            sample.dir.File("usr/share/quarix/graphics.ini"));
    // ProgramDir keeps its value, so this also shows that the configuration folder takes
    // precedence when both are set.
    sample.startup.ConfigDir = sample.dir.File("usr/share/quarix");
    EXPECT_TRUE(sample.Check().empty());
}

TEST(ProjectCheck, SetupRowsInGridOrderThenFileRowsThenTheList) {
    Sample sample;
    // Leaves no row with the Shortcut flag. That warning belongs to the list as a whole and has to
    // come last, although it is caused first here.
    sample.project.files[0].shortcut = "no";
    sample.project.files[1].path = sample.dir.File("gone.txt");
    // The setup rows are changed in an order different from that of the grid, so a check that
    // reported them in the order of writing would fail.
    sample.project.setup.Write("Installation Path", "relative");        // row 7
    sample.project.setup.Write("Application Publisher", "Cost $1");     // row 3
    sample.project.setup.Write("Application Name", "");                 // row 1
    sample.project.setup.Write("Installation Graphics", "not a theme"); // row 6
    std::vector<std::string> places;
    for (const Problem& problem : sample.Check()) {
        // Turns each place into a text, a label or a row number counted from 0, so that the whole
        // order can be compared at once.
        places.push_back(problem.place.kind == ProblemPlace::Kind::Setup
                             ? problem.place.label
                             : "row " + std::to_string(problem.place.row));
    }
    // Written in the same way as the places above, so the test does not depend on the number
    // behind the marker.
    const std::string whole = "row " + std::to_string(ProblemPlace::kWholeList);
    EXPECT_EQ(places, (std::vector<std::string>{"Application Name", "Application Publisher",
                                                "Installation Graphics", "Installation Path",
                                                "row 1", whole}));
}

TEST(ProjectCheck, SeveralDuplicatesEachNameTheirFirstRow) {
    Sample sample;
    // A copy and not a reference, because adding rows can move the elements of the list and leave
    // a reference pointing at freed memory.
    const std::string readme = sample.project.files[1].path;
    for (int copy = 0; copy < 3; ++copy) {
        // The copies get indexes 2, 3 and 4. They have the Shortcut flag, unlike the original, so
        // their links share one name as well; a row must still be reported once, as a duplicate.
        sample.project.files.push_back(Row(readme, "yes", "no"));
    }
    std::vector<std::string> messages;
    for (const Problem& problem : sample.Check()) {
        messages.push_back(std::to_string(problem.place.row) + ": " + problem.message);
    }
    // Three problems for four equal rows: the first one is not at fault. Each copy has to name row
    // 2 and not the copy just before it.
    ASSERT_EQ(messages.size(), 3u);
    for (const std::string& message : messages) {
        EXPECT_NE(message.find("listed in row 2 already"), std::string::npos) << message;
    }
}

TEST(ProjectCheck, ChangesNothingInTheProject) {
    Sample sample;
    // The values here and below are chosen so that any tidying would show: blanks at both ends, a
    // final dot, an odd version, a dollar, and flags in other letter case.
    sample.project.setup.Write("Application Name", " Demo. ");
    sample.project.setup.Write("Application Version", "v 1.0 beta");
    sample.project.setup.Write("Application Publisher", "Cost $100");
    sample.project.files.push_back(Row("relative/Yes.TXT", "Yes", "YES"));
    // A full copy, taken after the last change and before the check, to compare with afterwards.
    const Project before = sample.project;
    const std::vector<std::string> script = Generate(before, sample.startup);
    // Makes sure the check really worked on these values. A check that stopped early would leave
    // the project alone too and prove nothing.
    EXPECT_FALSE(sample.Check().empty());
    EXPECT_EQ(sample.project.files, before.files);
    // Has to stop the test on a difference, because the loop reads both grids with the same row
    // numbers.
    ASSERT_EQ(sample.project.setup.Count(), before.setup.Count());
    for (size_t row = 0; row < before.setup.Count(); ++row) {
        EXPECT_EQ(sample.project.setup.LabelAt(row), before.setup.LabelAt(row));
        EXPECT_EQ(sample.project.setup.ValueAt(row), before.setup.ValueAt(row));
    }
    // The generator must give the same script from the checked project as from the copy, which
    // shows that the output is unaffected and not just the stored values.
    EXPECT_EQ(Generate(sample.project, sample.startup), script);
}

TEST(ProjectCheck, ValuesInMessagesAreQuotedOnOneLineAndKeepTheirEnds) {
    // A quote inside the value is not escaped, so the message shows the text as it was typed.
    EXPECT_EQ(Quoted("a\"b"), "\"a\"b\"");
    // The length of 5 keeps the NUL and the byte after it. Carriage return, line feed and NUL get
    // their letter escapes, and another control character its number in two hex digits.
    EXPECT_EQ(Quoted(std::string("a\r\n\0\x01", 5)), "\"a\\r\\n\\0\\x01\"");
    const std::string sixty(60, 'x');
    // Sixty characters stay whole. A longer text keeps its first 30 and last 30 with three dots
    // between. The path below has 112: the slash and 29 letters remain in front, and 19 letters
    // with the 11 of "/readme.txt" at the end.
    EXPECT_EQ(Quoted(sixty), "\"" + sixty + "\"");
    // A long path keeps its file name; a long UTF-8 text is cut between characters.
    EXPECT_EQ(Quoted("/" + std::string(100, 'd') + "/readme.txt"),
              "\"/" + std::string(29, 'd') + "..." + std::string(19, 'd') + "/readme.txt\"");
    // 61 characters in 122 bytes, just one character over the limit. If the length were counted in
    // bytes, a cut could fall inside a character and leave invalid UTF-8.
    std::string umlauts;
    for (int i = 0; i < 61; ++i) {
        umlauts += "\xC3\xA4";
    }
    // Thirty characters, 60 bytes. Two of these halves with the dots between them are expected, so
    // only the middle character is lost.
    std::string half;
    for (int i = 0; i < 30; ++i) {
        half += "\xC3\xA4";
    }
    EXPECT_EQ(Quoted(umlauts), "\"" + half + "..." + half + "\"");
}

// The one sentence the window and quarix-cli build refuse a compile with.
TEST(ProjectCheck, MissingForCompileNamesWhatIsMissing) {
    // An empty missing text means the project has enough. Otherwise it is the end of the sentence,
    // and with both parts missing they are joined by "and" in one sentence instead of two.
    const struct {
        const char* name;
        bool withFile;
        std::string missing;
    } cases[] = {
        {"Demo", true, ""},
        {" ", true, ""}, // blanks are enough here; the check tells what is wrong with them
        {"", true, "an Application Name"},
        {"Demo", false, "at least one file"},
        {"", false, "an Application Name and at least one file"},
    };
    for (const auto& c : cases) {
        // Both sides of the choice are written as FileEntries, since two bare brace lists could
        // not stand in a conditional expression.
        Project project =
            DemoProject(c.withFile ? FileEntries{Row("a.exe", "yes", "yes")} : FileEntries{});
        // Replaces the name that DemoProject brings along, so the table alone decides whether
        // there is one.
        project.setup.Write("Application Name", c.name);
        const std::string text = MissingForCompile(project);
        EXPECT_EQ(text,
                  c.missing.empty()
                      ? ""
                      : "You have not entered enough information: the project needs " + c.missing)
            << c.name << c.withFile;
        // The yes-or-no answer and the sentence must agree, or a compile could be refused without
        // a reason or allowed while one is given.
        EXPECT_EQ(HasEnoughToCompile(project), c.missing.empty());
    }
}

// Only a version row that the grid shows can be asked for.
TEST(ProjectCheck, NoVersionRowAsksForNoVersion) {
    Sample sample;
    // Started empty and not from DemoProject, because the version row must be absent. Writing an
    // empty version would create the row, and an empty row is the error of the case NoVersion.
    Project project;
    // This and the next three rows are filled so that a missing name, web site, theme or path
    // cannot cause a problem, and the missing version row is all that is tested.
    project.setup.Write("Application Name", "Demo");
    project.setup.Write("Application Website", "https://example.org/");
    project.setup.Write("Installation Graphics", "(default)");
    project.setup.Write("Installation Path", "(default)");
    // The rows name real files in the sample's folder, and one has the Shortcut flag, so the list
    // gives no problem either.
    project.files = sample.project.files;
    EXPECT_TRUE(CheckProject(project, sample.startup, sample.scriptFolder).empty());
}

TEST(ProjectCheck, CountsAndErrors) {
    // The functions below look only at severities, so both problems can share one place. The last
    // two members, row and path, have no meaning for a setup row.
    const ProblemPlace place{ProblemPlace::Kind::Setup, "Application Name", 0, {}};
    const Problem error{Severity::Error, place, "e"};
    const Problem warning{Severity::Warning, place, "w"};
    // An empty list has no errors, and warnings alone do not count as errors however many there
    // are.
    EXPECT_FALSE(HasErrors({}));
    EXPECT_FALSE(HasErrors({warning, warning}));
    // The error stands last, so looking at the first problem alone would not be enough.
    EXPECT_TRUE(HasErrors({warning, error}));
    EXPECT_EQ(ProblemCountText({}), "no problems");
    EXPECT_EQ(ProblemCountText({warning}), "1 warning");
    EXPECT_EQ(ProblemCountText({error, error}), "2 errors");
    // Errors are named before warnings, and each kind has its own singular and plural. The lines
    // above show that a kind with no problems is left out instead of being written as 0.
    EXPECT_EQ(ProblemCountText({error, warning, warning}), "1 error, 2 warnings");
}

} // namespace
} // namespace quarix::testing
