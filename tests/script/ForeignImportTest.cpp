#include "model/Startup.h"
#include "platform/FileIo.h"
#include "script/Generator.h"
#include "script/HandEdits.h"
#include "script/Import.h"
#include "script/ImportDroppedLines.h"
#include "script/ImportFileCommand.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

// Scripts of other makers: the commands Quarix can carry over become setup values and
// rows, File lines with their options read as makensis reads them (folders and wildcards
// from disk, beside the script), and every other command is named as dropped.
namespace quarix::testing {
namespace {

namespace fs = std::filesystem;

ScriptLines Lines(const std::vector<std::string>& text) {
    ScriptLines lines;
    for (const std::string& line : text) {
        lines.Append(line);
    }
    return lines;
}

// A relative path with the platform's separator, as rows read from disk have it.
std::string Native(std::string path) {
    std::replace(path.begin(), path.end(), '/', kPathSeparator);
    return path;
}

class ForeignImportTest : public ::testing::Test {
protected:
    ForeignImportTest() {
        for (const char* name : {"app.exe", "readme.txt", "data/a.txt", "data/sub/b.txt",
                                 "data/sub/c.log", "data/x/d.txt", "other/e.txt"}) {
            fs::create_directories(fs::path(dir_.File(name)).parent_path());
            dir_.Write(name, name);
        }
    }

    OpenedScript Open(const std::vector<std::string>& text, Project& project) const {
        return OpenScriptFile(Lines(text), startup_, dir_.Path(), project);
    }

    TempDir dir_;
    StartupData startup_ = LoadStartupData(std::string(QUARIX_CONFIG_DIR) + "/quarix", "");
};

TEST_F(ForeignImportTest, FileLinesBecomeTheRowsMakensisInstallsOrAreDropped) {
    struct Row {
        std::string path;
        std::string folder;
        bool operator==(const Row&) const = default;
    };
    struct Case {
        std::string line;
        std::vector<Row> rows;
        bool dropped; // named in what a save drops
        std::string outPath = "$INSTDIR";
    };
    const std::vector<Case> cases = {
        // A folder comes with all it holds, below a folder of its own name.
        {"File /r \"data\"",
         {{"data/a.txt", "data"},
          {"data/sub/b.txt", "data\\sub"},
          {"data/sub/c.log", "data\\sub"},
          {"data/x/d.txt", "data\\x"}},
         false},
        {"File /r /x *.log data",
         {{"data/a.txt", "data"}, {"data/sub/b.txt", "data\\sub"}, {"data/x/d.txt", "data\\x"}},
         false},
        // The contents of a folder, an excluded folder left out with what it holds.
        {"File /r /x x \"data\\*.*\"",
         {{"data/a.txt", ""}, {"data/sub/b.txt", "sub"}, {"data/sub/c.log", "sub"}},
         false},
        {"File /r data\\*.txt",
         {{"data/a.txt", ""}, {"data/sub/b.txt", "sub"}, {"data/x/d.txt", "x"}},
         false},
        // One name searched from the script's folder down, each file at its place.
        {"File /r *.txt",
         {{"readme.txt", ""},
          {"data/a.txt", "data"},
          {"data/sub/b.txt", "data\\sub"},
          {"data/x/d.txt", "data\\x"},
          {"other/e.txt", "other"}},
         false},
        // Without /r a wildcard reads the one folder.
        {"File \"data\\*.txt\"", {{"data/a.txt", ""}}, false},
        {"File \"data/*\"", {{"data/a.txt", "docs"}}, false, "$INSTDIR\\docs"},
        // /oname= keeps the folder when it keeps the name.
        {"File \"/oname=$INSTDIR\\bin\\app.exe\" \"app.exe\"", {{"app.exe", "bin"}}, false},
        {"File /oname=bin\\app.exe app.exe", {{"app.exe", "tools\\bin"}}, false, "$INSTDIR\\tools"},
        {"File /oname=renamed.exe app.exe", {}, true},
        {"File \"/oname=$PLUGINSDIR\\app.exe\" app.exe", {}, true},
        // Several files, a comment, /nonfatal.
        {"File app.exe readme.txt ; two files", {{"app.exe", ""}, {"readme.txt", ""}}, false},
        {"File /nonfatal readme.txt", {{"readme.txt", ""}}, false},
        {"File /nonfatal missing.txt", {}, true},
        {"File /nonfatal /r nothing*", {}, false},
        // Nothing found, a folder that is not there, NSIS variables: makensis would fail or
        // fill in what a row cannot hold.
        {"File /r nothing*", {}, true},
        {"File \"missing\\*.txt\"", {}, true},
        {"File /r \"${NSISDIR}\\Contrib\"", {}, true},
        {"File /r \"$R0\\*.*\"", {}, true},
        // A line that goes on in the next one.
        {"File /r data \\", {}, true},
        // An exclusion with a folder in it is not read as a name.
        {"File /r /x data\\sub data", {}, true},
        // A plain line stays as it always was read.
        {"File \"app.exe\"", {{"app.exe", ""}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Project project;
        const OpenedScript opened = Open(
            {"Section \"Main\"", "  SetOutPath \"" + c.outPath + "\"", "  " + c.line, "SectionEnd"},
            project);
        std::vector<Row> rows;
        for (const FileEntry& file : project.files) {
            rows.push_back({file.path, file.folder});
            // Found on disk, a file is removed at uninstall as Add folder has it, a
            // settings file kept; one named plainly only where a Delete line says so.
            const bool found =
                c.line.find('*') != std::string::npos || c.line.find("/r") != std::string::npos;
            EXPECT_EQ(file.shortcut, "no");
            EXPECT_EQ(file.uninstall, found ? "yes" : "no");
        }
        std::vector<Row> expected = c.rows;
        for (Row& row : expected) {
            row.path = Native(row.path);
        }
        EXPECT_EQ(rows.size(), expected.size());
        for (size_t i = 0; i < std::min(rows.size(), expected.size()); ++i) {
            EXPECT_EQ(rows[i].path, expected[i].path) << i;
            EXPECT_EQ(rows[i].folder, expected[i].folder) << i;
        }
        // The output path is carried over: only the File line can be dropped.
        const bool dropped = opened.droppedLines.has_value();
        EXPECT_EQ(dropped, c.dropped)
            << (opened.droppedLines ? DroppedLinesText(*opened.droppedLines) : "nothing dropped");
        // Never a broken line: no row keeps an option or a quote in its path.
        for (const FileEntry& file : project.files) {
            EXPECT_FALSE(file.path.starts_with("/")) << file.path;
            EXPECT_EQ(file.path.find('"'), std::string::npos) << file.path;
        }
    }
}

TEST_F(ForeignImportTest, NameInstallDirOutFileAndVersionBecomeSetupValues) {
    Project project;
    const OpenedScript opened = Open(
        {
            "; a script of another maker",
            "Name \"Modern UI Test\"",
            "OutFile \"Basic.exe\"",
            "InstallDir \"$LOCALAPPDATA\\Modern UI Test\"",
            "VIProductVersion \"1.2.3.4\"",
            "Section",
            "  SetOutPath $INSTDIR",
            "  File app.exe",
            "SectionEnd",
        },
        project);
    EXPECT_EQ(project.setup.Read("Application Name"), "Modern UI Test");
    EXPECT_EQ(project.setup.Read("Installer File"), "Basic.exe");
    EXPECT_EQ(project.setup.Read("Installation Path"), "$LOCALAPPDATA\\Modern UI Test");
    EXPECT_EQ(project.setup.Read("Application Version"), "1.2.3.4");
    ASSERT_EQ(project.files.size(), 1u);
    // Every line was carried over.
    EXPECT_FALSE(opened.droppedLines)
        << (opened.droppedLines ? DroppedLinesText(*opened.droppedLines) : "");
    EXPECT_FALSE(opened.handEdits);
}

TEST_F(ForeignImportTest, ValuesWithDefinesOrVariablesAreDroppedAndNamed) {
    Project project;
    const OpenedScript opened = Open(
        {
            "!define NAME \"Demo\"",
            "Name \"${NAME}\"",
            "OutFile \"${NAME}.exe\"",
            "InstallDir \"$PROGRAMFILES\\${NAME}\"",
            "VIProductVersion \"${VERSION}\"",
        },
        project);
    EXPECT_EQ(project.setup.Read("Application Name"), "");
    EXPECT_EQ(project.setup.Read("Installer File"), "(default)");
    EXPECT_EQ(project.setup.Read("Installation Path"), "(default)");
    EXPECT_EQ(project.setup.Read("Application Version"), "");
    ASSERT_TRUE(opened.droppedLines);
    EXPECT_EQ(opened.droppedLines->count, 5u);
    EXPECT_EQ(opened.droppedLines->firstLine, 1u);
}

// What a save drops: commands neither read nor written as they stand by Quarix's own
// script; comments, blank lines and the lines that open or close a block are not counted.
TEST_F(ForeignImportTest, TheDroppedLinesAreCountedFromTheFirstAndShown) {
    Project project;
    const OpenedScript opened = Open(
        {
            "; Demo",
            "Name \"Demo\"",
            "Unicode True",
            "",
            "/* a comment",
            "   over two lines */",
            "!include \"MUI2.nsh\"",
            "!insertmacro MUI_LANGUAGE \"English\"", // Quarix writes it too
            "Section \"Main\" SecMain",
            "  SetOutPath \"$INSTDIR\"",
            "  File /a \"readme.txt\"",
            "  WriteRegStr HKCU \"Software\\Demo\" \"\" $INSTDIR",
            "SectionEnd",
            "# the end",
        },
        project);
    ASSERT_TRUE(opened.droppedLines);
    EXPECT_EQ(DroppedLinesText(*opened.droppedLines),
              "4 lines that Quarix cannot carry over, from line 3: \"Unicode True\", "
              "\"!include \"MUI2.nsh\"\", \"File /a \"readme.txt\"\" (its /a) and 1 more");
    ASSERT_EQ(project.files.size(), 1u);
    EXPECT_EQ(project.files[0].path, "readme.txt");
}

// The same script read without its folder (a list of lines, not a file): what only the
// disk can tell is dropped, never made up.
TEST_F(ForeignImportTest, WithoutTheScriptsFolderWildcardsAreDropped) {
    Project project;
    ForeignReading reading;
    AnalyzeScript(Lines({"Section", "File /r data", "File app.exe", "SectionEnd"}), startup_,
                  project, reading);
    ASSERT_EQ(project.files.size(), 1u);
    EXPECT_EQ(project.files[0].path, "app.exe");
    EXPECT_EQ(reading.read, (std::vector<bool>{false, false, true, false}));
}

// Without /r a wildcard reads its one folder: a link below it that leads nowhere is no
// reason to drop the line, while /r, which would read it, still drops the line.
TEST_F(ForeignImportTest, AWildcardWithoutRecursionReadsNothingBelowItsFolder) {
    std::error_code linkError;
    fs::create_symlink(dir_.File("nowhere"), dir_.File("data/sub/gone.txt"), linkError);
    if (linkError) {
        GTEST_SKIP() << "this system makes no symbolic links: " << linkError.message();
    }
    Project project;
    Open({"Section \"Main\"", "  SetOutPath \"$INSTDIR\"", "  File \"data\\*.txt\"", "SectionEnd"},
         project);
    ASSERT_EQ(project.files.size(), 1u);
    EXPECT_EQ(project.files[0].path, Native("data/a.txt"));

    Project recursive;
    Open({"Section \"Main\"", "  SetOutPath \"$INSTDIR\"", "  File /r \"data\\*.txt\"",
          "SectionEnd"},
         recursive);
    EXPECT_TRUE(recursive.files.empty());
}

// A File line with options added by hand to a Quarix script is a hand edit, and its
// files are rows as makensis would install them: a save after Yes writes no broken line.
TEST_F(ForeignImportTest, AFileLineWithOptionsAddedToAQuarixScriptBecomesRows) {
    Project demo;
    demo.setup.Write("Application Name", "Demo");
    demo.files.push_back(FileEntry{"app.exe", "yes", "yes"});
    ScriptLines written;
    CreateScript(demo, startup_, written);
    std::vector<std::string> text = ScriptLines::SplitIntoElements(written.ToFileText());
    const auto file = std::find(text.begin(), text.end(), "  File \"app.exe\"");
    ASSERT_NE(file, text.end());
    text.insert(file + 1, "  File /r /x *.log \"data\"");

    Project project;
    const OpenedScript opened = Open(text, project);
    ASSERT_TRUE(opened.handEdits);
    EXPECT_EQ(opened.handEdits->firstLines.front(), "  File /r /x *.log \"data\"");
    ASSERT_EQ(project.files.size(), 4u);
    EXPECT_EQ(project.files[1].path, Native("data/a.txt"));
    EXPECT_EQ(project.files[1].folder, "data");
    ScriptLines again;
    CreateScript(project, startup_, again);
    EXPECT_EQ(again.ToFileText().find("/r"), std::string::npos);
}

TEST(FileCommand, ArgumentsAndOptionsAsMakensisReadsThem) {
    struct Case {
        std::string text;
        std::optional<std::vector<std::string>> arguments;
    };
    const std::vector<Case> cases = {
        {"a b", {{"a", "b"}}},
        {"\"a b\" 'c \"d\"' `e'f`", {{"a b", "c \"d\"", "e'f"}}},
        {"\"a$\\\"b\"", {{"a$\\\"b"}}},
        {"a ; comment \"", {{"a"}}},
        {"a #comment", {{"a"}}},
        {"\t a\t", {{"a"}}},
        {"", {std::vector<std::string>{}}},
        {"\"open", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CommandArguments(c.text), c.arguments) << c.text;
    }
    const std::optional<FileCommand> command =
        ReadFileCommand("/NONFATAL /a /r /x *.log /x CVS \"dir\\*.*\" other");
    ASSERT_TRUE(command);
    EXPECT_TRUE(command->nonfatal && command->keepsAttributes && command->recursive);
    EXPECT_EQ(command->excluded, (std::vector<std::string>{"*.log", "CVS"}));
    EXPECT_EQ(command->sources, (std::vector<std::string>{"dir\\*.*", "other"}));
    EXPECT_EQ(ReadFileCommand("\"/oname=$INSTDIR\\a b.exe\" x.exe")->outName, "$INSTDIR\\a b.exe");
    EXPECT_FALSE(ReadFileCommand("/r /x"));
    EXPECT_FALSE(ReadFileCommand("/r"));
}

TEST(FileCommand, WildcardsMatchAsWindowsNamesDo) {
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    };
    const std::vector<Case> cases = {
        {"a.txt", "*.txt", true}, {"A.TXT", "*.txt", true}, {"a.txt.bak", "*.txt", false},
        {"noext", "*.*", true},   {"a.b", "?.b", true},     {"ab.b", "?.b", false},
        {"data", "data", true},   {"data2", "data", false}, {"x", "*", true},
        {"abcabd", "*abd", true}, {"", "*", true},          {"a", "", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MatchesWildcard(c.name, c.pattern), c.matches) << c.name << " " << c.pattern;
    }
}

} // namespace
} // namespace quarix::testing
