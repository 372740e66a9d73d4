/*
 * Feeds short scripts to the import and checks the project that comes out: its setup rows, its
 * file rows with their folders, and the two flags of each file row. Lines turns string literals
 * into a ScriptLines list and Imported runs AnalyzeScript over a new Project, so most cases need
 * no file on disk. The check of the marker line is tested apart from the import: AnalyzeScript
 * also reads scripts that lack the marker, as nearly all the scripts here do. Most tests loop over
 * a table and stream the script line or a title into the failure message, which tells the failing
 * case.
 */
#include "script/Import.h"
#include "model/ClearAll.h"
#include "model/Startup.h"
#include "platform/PlatformError.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quarix {
namespace {

// Loads the configuration anew on each call. Tests that compare against the reset's defaults keep
// one copy, so that both sides come from the same data.
StartupData ShippedStartup() {
    // The shipped fields.ini maps each define the generator writes to its row.
    return LoadStartupData(std::string(QUARIX_CONFIG_DIR) + "/quarix", "");
}

// Takes the vector by value, so a braced list at the call becomes the function's own copy and its
// strings can be moved out. Elements go in as they are, with no splitting at line ends and no cut
// at a zero byte, unlike text that ReadFromFile reads.
ScriptLines Lines(std::vector<std::string> elements) {
    ScriptLines lines;
    for (std::string& element : elements) {
        lines.Append(std::move(element));
    }
    return lines;
}

// The default argument is evaluated at each call that omits it, so such a call loads the shipped
// configuration again. Loops with many cases can pass a startup of their own instead.
Project Imported(const ScriptLines& lines, const StartupData& startup = ShippedStartup()) {
    Project project;
    AnalyzeScript(lines, startup, project);
    return project;
}

// Compares row by row in order, so two setups with the same rows in another order differ. The
// aid's kind and choices are compared too, since a reset has to restore them along with the
// values.
void ExpectSameSetup(const SetupRows& actual, const SetupRows& expected) {
    // Guards the indexed reads below. A fatal assertion in a helper returns from the helper alone,
    // so the calling test still runs its remaining checks.
    ASSERT_EQ(actual.Count(), expected.Count());
    for (size_t i = 0; i < expected.Count(); ++i) {
        EXPECT_EQ(actual.LabelAt(i), expected.LabelAt(i));
        EXPECT_EQ(actual.ValueAt(i), expected.ValueAt(i)) << expected.LabelAt(i);
        EXPECT_EQ(actual.AidAt(i).kind, expected.AidAt(i).kind);
        EXPECT_EQ(actual.AidAt(i).choices, expected.AidAt(i).choices);
    }
}

// The comparison is byte for byte: another letter case, a blank before or after the text, or a
// UTF-8 byte order mark in front makes the line fail.
TEST(OriginCheck, OnlyTheExactMarkerLinePasses) {
    struct Case {
        std::string firstLine;
        bool trusted;
    };
    const std::vector<Case> cases = {
        {";Created by QUARIX", true},   {"", false},
        {";created by quarix", false},  {";Created by QUARIX ", false},
        {" ;Created by QUARIX", false}, {"\xEF\xBB\xBF;Created by QUARIX", false},
    };
    for (const Case& c : cases) {
        // The second element is an ordinary script line in every case, so the result can depend on
        // nothing but the first one.
        EXPECT_EQ(IsCreatedByQuarix(Lines({c.firstLine, "File \"a.exe\""})), c.trusted)
            << c.firstLine;
    }
}

// With no first line to compare, the check raises an error and does not return false, so a caller
// has to expect PlatformError for an empty list. The message is compared as a whole, including the
// index 0.
TEST(OriginCheck, EmptyListRaisesTheListIndexError) {
    try {
        IsCreatedByQuarix(ScriptLines());
        FAIL() << "no error raised";
    } catch (const PlatformError& error) {
        EXPECT_STREQ(error.what(), "List index out of bounds (0)");
    }
}

// The define's name is matched without regard to letter case, but the word !define is not. One
// blank ends the name, and a tab there makes the line ignored. One outer pair of quotes is dropped
// and inner quotes stay: "Say "hi" now" gives Say "hi" now. An empty quoted value is still a value
// and empties the row, while a name with nothing after it leaves the row alone.
TEST(ImportDefines, ValueReadingRules) {
    struct Case {
        std::string line;
        std::string label;
        std::string value;
    };
    const std::vector<Case> cases = {
        {"  !define APPLICATION_NAME \"My Cool App\"", "Application Name", "My Cool App"},
        {"!define APPLICATION_NAME \"Say \"hi\" now\"", "Application Name", "Say \"hi\" now"},
        {"!define APPLICATION_NAME a=b \"c\"", "Application Name", "a=b \"c\""},
        // Two blanks: the value begins with a blank, so its quotes stay.
        {"!define APPLICATION_NAME  \"two\"", "Application Name", " \"two\""},
        // A trailing comment keeps the value from ending in a quote.
        {"!define APPLICATION_NAME \"v\" ;note", "Application Name", "\"v\" ;note"},
        {"!define application_name \"lower\"", "Application Name", "lower"},
        {"\t!define INSTALL_PATH \"\"", "Installation Path", ""},
        {"!define INSTALL_PATH \"", "Installation Path", ""},
        {"!define \"INSTALL_PATH quoted\"", "Installation Path", "quoted"},
        {"!define INSTALL_PATH unquoted value", "Installation Path", "unquoted value"},
        // Lines that are ignored leave the reset's default.
        {"!define INSTALL_PATH", "Installation Path", "(default)"},
        {"!define INSTALL_PATH ", "Installation Path", "(default)"},
        {"!define INSTALL_PATH\t\"tab\"", "Installation Path", "(default)"},
        {"!DEFINE INSTALL_PATH \"x\"", "Installation Path", "(default)"},
        {";!define INSTALL_PATH \"x\"", "Installation Path", "(default)"},
        {"!define INSTALL_PATHS \"x\"", "Installation Path", "(default)"},
    };
    // Loaded once and used for both the defaults and the imports, which also spares a load for
    // each case.
    const StartupData startup = ShippedStartup();
    Project defaults;
    ClearAll(defaults, startup);
    for (const Case& c : cases) {
        const Project project = Imported(Lines({c.line}), startup);
        EXPECT_EQ(project.setup.Read(c.label), c.value) << c.line;
        // A define may change a row's value but must not add a row. A name such as INSTALL_PATHS
        // would show here if it were written under a label of its own.
        EXPECT_EQ(project.setup.Count(), defaults.setup.Count()) << c.line;
        EXPECT_TRUE(project.files.empty()) << c.line;
    }
}

// The two names differ in letter case and still reach the same row, so the second value replaces
// the first and no second row appears.
TEST(ImportDefines, TheLaterOfTwoDefinesStays) {
    const Project project = Imported(
        Lines({"!define APPLICATION_NAME \"first\"", "!define Application_Name \"second\""}));
    EXPECT_EQ(project.setup.Read("Application Name"), "second");
}

// Uses a hand-made configuration with a single key, which shows that the accepted names come from
// FieldKeys and the row's label from FieldLabels, not from a list built into the import. The key
// TITLE is met by the lower-case name title.
TEST(ImportDefines, OnlyNamesOfFieldKeysAreImportedIntoTheirLabelledRows) {
    StartupData startup;
    startup.FieldKeys = {"TITLE"};
    startup.FieldLabels.Write("TITLE", "Product Title");
    const Project project =
        Imported(Lines({"!define APPLICATION_NAME \"ignored\"", "!define title \"Shown\"",
                        "!define APPLICATION_VERSION_MAJOR 3"}),
                 startup);
    EXPECT_EQ(project.setup.Read("Product Title"), "Shown");
    EXPECT_EQ(project.setup.IndexOf("Application Name"), -1);
    // The key's row, the reset's three rows, the six of the installer's kind, the
    // installer's file name, its languages and the custom code file.
    EXPECT_EQ(project.setup.Count(), 13u);
}

// Blanks around the path are dropped. When the path opens with a quote, its last character goes as
// the closing quote even if it is another one: "C:\a.exe without its end quote gives C:\a.ex. A
// bare File still gives a row, with an empty path. These lines stand outside any section and count
// all the same.
TEST(ImportFiles, PathReadingRules) {
    struct Case {
        std::string line;
        std::vector<std::string> paths;
    };
    const std::vector<Case> cases = {
        {"  File \"C:\\My Files\\a b.exe\"", {"C:\\My Files\\a b.exe"}},
        {"File C:\\a.exe  ", {"C:\\a.exe"}},
        {"File \"C:\\a.exe", {"C:\\a.ex"}},
        {"File \"\"", {""}},
        {"File", {""}},
        // Options are read as makensis reads them (never kept in the path); without the
        // script's folder a /r reads nothing from disk, and the line gives no row.
        {"File /r \"dir\\*.*\"", {}},
        {"File /a \"a.exe\" ; attributes", {"a.exe"}},
        // Other commands that begin with the letters of File are not File lines.
        {"FileClose $0", {}},
        {"\tFileOpen $0 \"x.txt\" r", {}},
        {"File\"a.exe\"", {}},
        {"File\t\"a.exe\"", {"a.exe"}},
        {"file \"a.exe\"", {}},
        {";File \"a.exe\"", {}},
        {"Fil", {}},
    };
    for (const Case& c : cases) {
        const Project project = Imported(Lines({c.line}));
        std::vector<std::string> paths;
        for (const FileEntry& file : project.files) {
            // A File line alone sets neither flag; both start as "no" until a shortcut or delete
            // line names the row.
            EXPECT_EQ(file.shortcut, "no") << c.line;
            EXPECT_EQ(file.uninstall, "no") << c.line;
            paths.push_back(file.path);
        }
        EXPECT_EQ(paths, c.paths) << c.line;
    }
}

// Each kind of line counts only where the generator writes it: File, SetOutPath and
// CreateShortCut in the install section, Delete in the uninstall section. A function's
// lines (such as an upgrade check in .onInit reading a file) never become rows or flags,
// and neither does a command that merely begins with the letters of File.
TEST(ImportFiles, LinesCountOnlyWhereTheGeneratorWritesThem) {
    const Project project = Imported(Lines({
        "FileOpen $0 \"$INSTDIR\\old.txt\" r",
        "FileRead $0 $1",
        "Function .onInit",
        "  File \"/oname=$PLUGINSDIR\\splash.bmp\" \"splash.bmp\"",
        "  CreateShortCut \"$DESKTOP\\a.lnk\" \"$INSTDIR\\a.exe\"",
        "  Delete \"$INSTDIR\\b.txt\"",
        "FunctionEnd",
        "Section \"Install\"",
        "  FileWrite $0 \"x\"",
        "  File \"C:\\a.exe\"",
        "  File \"C:\\b.txt\"",
        "  Delete \"$INSTDIR\\a.exe\"",
        "SectionEnd",
        "Section \"Uninstall\"",
        "  File \"C:\\in-uninstaller.dll\"",
        "  CreateShortCut \"$DESKTOP\\b.lnk\" \"$INSTDIR\\b.txt\"",
        "  Delete \"$INSTDIR\\b.txt\"",
        "SectionEnd",
        "Section /o \"-un.Extra\"",
        "  File \"C:\\in-un-section.dll\"",
        "SectionEnd",
    }));
    // The File lines of .onInit, of the section named Uninstall and of the one whose name starts
    // with -un. give no rows, which leaves the two of the install section. The size is asserted
    // first because the next lines index into the list.
    ASSERT_EQ(project.files.size(), 2u);
    // Both flags stay "no": the shortcut to a.exe stands in a function and its Delete in the
    // install section.
    EXPECT_EQ(project.files[0], (FileEntry{"C:\\a.exe", "no", "no", ""}));
    // The Delete in the uninstall section counts, but the shortcut beside it does not, nor do the
    // lines for b.txt in .onInit.
    EXPECT_EQ(project.files[1], (FileEntry{"C:\\b.txt", "no", "yes", ""}));
}

// A path listed twice gives two rows, and nothing is sorted or merged. The bare Section line,
// without a name, opens a section whose File lines count like those before it.
TEST(ImportFiles, RowsKeepTheOrderOfTheLinesAndRepeatedPaths) {
    const Project project =
        Imported(Lines({"File \"b.txt\"", "File \"a.txt\"", "Section", "File \"b.txt\""}));
    ASSERT_EQ(project.files.size(), 3u);
    EXPECT_EQ(project.files[0].path, "b.txt");
    EXPECT_EQ(project.files[1].path, "a.txt");
    EXPECT_EQ(project.files[2].path, "b.txt");
}

struct FlagCase {
    const char* what;
    std::vector<std::string> lines;
    // "SU" per row: Shortcut and Uninstall flag, '+' for "yes" and '-' for "no".
    std::vector<std::string> flags;
};

// Any value other than "yes" or "no" becomes '?', which no expected string contains, so a stray or
// empty flag fails the comparison instead of passing for "no".
std::string FlagsOf(const FileEntry& file) {
    return std::string(file.shortcut == "yes"  ? "+"
                       : file.shortcut == "no" ? "-"
                                               : "?") +
           (file.uninstall == "yes"  ? "+"
            : file.uninstall == "no" ? "-"
                                     : "?");
}

// A line flags each row whose folder and file name match its target, wherever the row stands in
// the script. File names are what follows the last backslash, slash or colon: C:a.exe is matched
// by C:\x\a.exe. These scripts have no sections, and there shortcut and delete lines both count.
TEST(ImportFlags, ShortcutAndDeleteLines) {
    // In the case of doubled dollars, SetOutPath "$INSTDIR\$$d" gives the second row the folder
    // $d. The Delete of $INSTDIR\$$d\cost $$1.dat is read as folder $d and name cost $1.dat, so it
    // flags that row: "-+". Where a target's folder cannot be held, as with .. or $R0, only the
    // name is compared, and only with rows of the install folder, so the q.dll in p keeps "--".
    const std::vector<FlagCase> cases = {
        {"lines before and after their File line",
         {"CreateShortCut \"$SMPROGRAMS\\x\\a.exe.lnk\" \"$INSTDIR\\a.exe\"",
          "File \"C:\\x\\a.exe\"", "File \"C:\\y\\b.txt\"", "Delete \"$INSTDIR\\b.txt\""},
         {"+-", "-+"}},
        {"the target's name counts, not the link's",
         {"File \"C:\\a.exe\"", "File \"C:\\l.lnk\"",
          "CreateShortCut \"$SMPROGRAMS\\l.lnk\" \"$INSTDIR\\a.exe\""},
         {"+-", "--"}},
        {"rows sharing a file name share the flag",
         {"File \"C:\\A\\setup.ini\"", "File \"C:\\B\\setup.ini\"", "File \"C:\\B\\other.ini\"",
          "Delete \"$INSTDIR\\setup.ini\""},
         {"-+", "-+", "--"}},
        {"names are compared with letter case",
         {"File \"C:\\App.exe\"", "CreateShortCut \"l.lnk\" \"$INSTDIR\\app.exe\"",
          "Delete \"$INSTDIR\\APP.EXE\""},
         {"--"}},
        {"a single unquoted path and a colon",
         {"File \"C:a.exe\"", "File \"/opt/b.exe\"", "CreateShortCut C:\\x\\a.exe",
          "Delete \"$INSTDIR\\b.exe\""},
         {"+-", "-+"}},
        {"a shortcut or delete line that names no row changes nothing",
         {"File \"a.exe\"", "CreateShortCut \"l.lnk\" \"$INSTDIR\\b.exe\"",
          "Delete \"$INSTDIR\\c.exe\""},
         {"--"}},
        {"deletes with an option, outside $INSTDIR or unquoted do not count",
         {"File \"a.exe\"", "Delete /REBOOTOK \"$INSTDIR\\a.exe\"", "Delete \"$TEMP\\a.exe\"",
          "Delete $INSTDIR\\a.exe", "Delete \"$SMPROGRAMS\\$STARTMENU_FOLDER\\a.exe\"",
          "createshortcut \"l.lnk\" \"$INSTDIR\\a.exe\""},
         {"--"}},
        {"the uninstaller's own lines flag a listed Uninstall.exe",
         {"File \"C:\\dist\\Uninstall.exe\"",
          "  CreateShortCut \"$SMPROGRAMS\\$STARTMENU_FOLDER\\Uninstall ${APPLICATION_NAME}.lnk\" "
          "\"$INSTDIR\\Uninstall.exe\"",
          "  Delete \"$INSTDIR\\Uninstall.exe\""},
         {"++"}},
        {"a row whose path ends in a separator has an empty name",
         {"File \"C:\\dir\\\"", "Delete \"$INSTDIR\\\""},
         {"-+"}},
        // Rows in folders below the install folder: a line names the rows of its folder.
        {"a line under a folder names the rows of that folder and name only",
         {"File \"/d/q.dll\"", "SetOutPath \"$INSTDIR\\platforms\"", "File \"/d/p/q.dll\"",
          "SetOutPath \"$INSTDIR\\tools\\bin\"", "File \"/d/t/q.dll\"",
          "Delete \"$INSTDIR\\platforms\\q.dll\"",
          "CreateShortCut \"$SMPROGRAMS\\$STARTMENU_FOLDER\\q.dll.lnk\" "
          "\"$INSTDIR\\tools\\bin\\q.dll\""},
         {"--", "-+", "+-"}},
        {"rows sharing folder and name share the flag",
         {"SetOutPath \"$INSTDIR\\p\"", "File \"/a/x.dll\"", "File \"/b/x.dll\"",
          "Delete \"$INSTDIR\\p\\x.dll\""},
         {"-+", "-+"}},
        {"doubled dollars are read back as one, a lone one stays",
         {"File \"/d/price $5.txt\"", "SetOutPath \"$INSTDIR\\$$d\"", "File \"/d/cost $1.dat\"",
          "SetOutPath \"$INSTDIR\"", "File \"/d/old $1.txt\"",
          "CreateShortCut \"$SMPROGRAMS\\$STARTMENU_FOLDER\\price $$5.txt.lnk\" "
          "\"$INSTDIR\\price $$5.txt\"",
          "Delete \"$INSTDIR\\$$d\\cost $$1.dat\"", "Delete \"$INSTDIR\\old $1.txt\""},
         {"+-", "-+", "-+"}},
        {"a line under a folder the list cannot hold names install-folder rows by name",
         {"File \"/d/q.dll\"", "SetOutPath \"$INSTDIR\\p\"", "File \"/d/p/q.dll\"",
          "Delete \"$INSTDIR\\..\\q.dll\"", "CreateShortCut \"l.lnk\" \"$INSTDIR\\$R0\\q.dll\""},
         {"++", "--"}},
        {"the uninstaller's lines leave an Uninstall.exe in a folder alone",
         {"SetOutPath \"$INSTDIR\\old\"", "File \"C:\\dist\\Uninstall.exe\"",
          "  Delete \"$INSTDIR\\Uninstall.exe\""},
         {"--"}},
    };
    for (const FlagCase& c : cases) {
        const Project project = Imported(Lines(c.lines));
        std::vector<std::string> flags;
        for (const FileEntry& file : project.files) {
            flags.push_back(FlagsOf(file));
        }
        // Comparing the whole vectors also checks the number and order of the rows, so a missing
        // row cannot go unnoticed.
        EXPECT_EQ(flags, c.flags) << c.what;
    }
}

TEST(ImportFolders, SetOutPathLinesGiveTheFolderOfTheFileLinesAfterThem) {
    struct Case {
        std::string line;
        std::string folder;
    };
    const std::vector<Case> cases = {
        {"  SetOutPath \"$INSTDIR\"", ""},
        {"SetOutPath \"$INSTDIR\\platforms\"", "platforms"},
        {"SetOutPath \"$INSTDIR\\tools\\bin\"", "tools\\bin"},
        {"SetOutPath \"$INSTDIR\\$$data\\a $$1\"", "$data\\a $1"},
        {"SetOutPath $INSTDIR\\plain", "plain"},
        {"SetOutPath \"$INSTDIR\\a/b\\\"", "a\\b"},
        {"SetOutPath \"$INSTDIR\\Lib\\\xc3\xa9t\xc3\xa9\"", "Lib\\\xc3\xa9t\xc3\xa9"},
        // Output paths of foreign scripts, and folders the list cannot hold.
        {"SetOutPath \"$TEMP\\x\"", ""},
        {"SetOutPath \"$INSTDIR\\$R0\"", ""},
        {"SetOutPath \"$INSTDIR\\..\\x\"", ""},
        {"SetOutPath \"$INSTDIR\\a:b\"", ""},
        {"SetOutPath \"$INSTDIR\\dot.\"", ""},
        {"SetOutPath \"C:\\Apps\"", ""},
        {"SetOutPath \"$INSTDIRX\\y\"", ""},
        {"SetOutPath", ""},
        // Not a SetOutPath line: the folder in force stays.
        {"setoutpath \"$INSTDIR\\x\"", "first"},
        {";SetOutPath \"$INSTDIR\\x\"", "first"},
    };
    for (const Case& c : cases) {
        // The case's line stands between two File lines. Starting from the folder first keeps a
        // reset to "" apart from a line that was ignored, and the first row shows that a later
        // SetOutPath does not reach back.
        const Project project =
            Imported(Lines({"SetOutPath \"$INSTDIR\\first\"", "File \"a\"", c.line, "File \"b\""}));
        ASSERT_EQ(project.files.size(), 2u) << c.line;
        EXPECT_EQ(project.files[0].folder, "first") << c.line;
        EXPECT_EQ(project.files[1].folder, c.folder) << c.line;
    }
}

// The project begins with a file row, a changed value and an extra row, one for each way old
// content could survive. The extra row would be caught by the count check in ExpectSameSetup.
TEST(ImportReset, AnEmptyScriptGivesTheResetProjectWhateverWasThere) {
    const StartupData startup = ShippedStartup();
    Project project;
    project.files.push_back(FileEntry{"old.exe", "yes", "yes"});
    project.setup.Write("Application Name", "Old");
    project.setup.Write("Leftover", "row");
    AnalyzeScript(Lines({std::string(kMarkerLine)}), startup, project);

    Project defaults;
    ClearAll(defaults, startup);
    ExpectSameSetup(project.setup, defaults.setup);
    EXPECT_TRUE(project.files.empty());
}

// Whatever the bytes, the import must not throw, must give the expected number of rows and must
// leave each flag as "yes" or "no". The bytes go through a file because reading it is what splits
// the lines and ends the text at a zero byte.
TEST(ImportBadInput, NoContentMakesTheImportFail) {
    // An array, not a pointer, so that sizeof gives the full length past the inner zero byte; the
    // 1 subtracted later is the literal's own terminator. The text ends inside the second File
    // line, which still gives a row, and the third is never seen: 2 rows.
    static constexpr char kNulInside[] = "File \"a\"\nFile \"b\0\"\nFile \"c\"";
    // Every byte value but the zero byte and the line ends, which end text and lines.
    std::string allBytes;
    // Counts in an int, since a char could not hold 256 to end the loop. Leaving out two of the
    // 255 values gives 253 bytes, and substr(128) below starts at byte 131, so the path made from
    // it holds no quote, backslash or blank.
    for (int b = 1; b < 256; ++b) {
        if (b != '\r' && b != '\n') {
            allBytes += static_cast<char>(b);
        }
    }
    // 8u << 20 is 8,388,608 bytes, used for one File line and one CreateShortCut line.
    const std::string huge(8u << 20, 'x');
    struct Case {
        const char* what;
        std::string fileBytes;
        size_t rows;
    };
    const std::vector<Case> cases = {
        {"every byte value", allBytes + "\r\nFile \"" + allBytes.substr(128) + "\"\r\n", 1},
        {"binary after a File word", "File \x01\x02\xff\xfe\"\x80\r\nDelete \"$INSTDIR\xff", 1},
        {"only line ends", std::string(100000, '\n') + std::string(100000, '\r'), 0},
        {"no line end", "File \"a.exe\"", 1},
        {"a huge line", "File \"" + huge + "\"\r\nCreateShortCut \"" + huge + "\"", 1},
        {"a NUL byte ends the text", std::string(kNulInside, sizeof kNulInside - 1), 2},
        {"keywords and nothing else",
         "!define\n!define \nFile\nCreateShortCut\nDelete \"$INSTDIR\n"
         "CreateShortCut \"\nDelete \"$INSTDIR\"\n\"\n",
         1},
    };
    const testing::TempDir dir;
    for (const Case& c : cases) {
        ScriptLines lines;
        // Each case writes the same file name again, so the file has to be read before the next
        // case begins.
        lines.ReadFromFile(dir.Write("bad.nsi", c.fileBytes));
        Project project;
        ASSERT_NO_THROW(AnalyzeScript(lines, ShippedStartup(), project)) << c.what;
        EXPECT_EQ(project.files.size(), c.rows) << c.what;
        for (const FileEntry& file : project.files) {
            EXPECT_TRUE(file.shortcut == "yes" || file.shortcut == "no") << c.what;
            EXPECT_TRUE(file.uninstall == "yes" || file.uninstall == "no") << c.what;
        }
    }
}

// Here the elements bypass file reading, so a zero byte does not end anything. Those around the
// File line are dropped like blanks, while those inside the path, the delete target and the
// define's value are kept and compared.
TEST(ImportBadInput, NulBytesInsideElementsAreOrdinaryBytes) {
    // Built from a count and a character because the literal "\0" would convert to an empty
    // string.
    const std::string nul(1, '\0');
    const Project project =
        Imported(Lines({nul + "File \"a" + nul + "b\"" + nul, "Delete \"$INSTDIR\\a" + nul + "b\"",
                        "!define APPLICATION_NAME \"x" + nul + "\""}));
    ASSERT_EQ(project.files.size(), 1u);
    EXPECT_EQ(project.files[0].path, "a" + nul + "b");
    EXPECT_EQ(project.files[0].uninstall, "yes");
    EXPECT_EQ(project.setup.Read("Application Name"), "x" + nul);
}

} // namespace
} // namespace quarix
