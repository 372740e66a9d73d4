// The copy of a script that a build compiles: File lines of one source folder, one output
// path and one overwrite mode become one wildcard line that excludes every other entry
// of the folder, and everything else stays at its line. What makensis installs from the
// copy is checked in FoldedBuildMakensisTest.

#include "script/FoldedFileLines.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quarix::testing {
namespace {

namespace fs = std::filesystem;

// Gives a File line the same two-space indent and quotes as the wildcard lines the cases expect.
// The path goes in as it stands, so a caller chooses between "/" and "\\".
std::string FileLine(const std::string& path) {
    return "  File \"" + path + "\"";
}

// Files under the folder "dist" of a fresh folder, where the script stands.
class Folder {
public:
    explicit Folder(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            // Parent folders come first, so a name such as "sub/x.txt" also puts the folder "sub"
            // into dist; folders that already exist are accepted.
            fs::create_directories(fs::path(dir_.File("dist/" + name)).parent_path());
            dir_.Write("dist/" + name, "data\n");
        }
    }
    // The base folder is the one above dist, because the File lines name their files as
    // "dist/...", relative to it.
    FoldedFileLines Fold(const std::vector<std::string>& lines) const {
        return FoldedFileLines(lines, dir_.Path());
    }
    const std::string& Path() const { return dir_.Path(); }

private:
    TempDir dir_;
};

// In each case script and folded have the same number of lines: a File line taken into a wildcard
// becomes an empty string instead of being removed, so the lines below it keep their numbers.
struct FoldCase {
    const char* name;
    std::vector<std::string> onDisk; // below dist/
    std::vector<std::string> script;
    std::vector<std::string> folded;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FoldCase; a failure then shows the case's name instead of a dump of its fields.
void PrintTo(const FoldCase& c, std::ostream* out) {
    *out << c.name;
}

class FoldTest : public ::testing::TestWithParam<FoldCase> {};

TEST_P(FoldTest, FoldsToWhatMakensisWouldInstallFromTheLines) {
    const FoldCase& c = GetParam();
    const Folder folder(c.onDisk);
    const FoldedFileLines fold = folder.Fold(c.script);
    EXPECT_EQ(fold.Lines(), c.folded);
    // Ties the count to the text in both directions: a case whose script comes back unchanged must
    // report no fold, and a changed one must report at least one.
    EXPECT_EQ(fold.FoldedCount() == 0, c.folded == c.script);
}

// SetOutPath and SetOverwrite hold for the File lines below them until the next such command, so a
// case moves files into another group just by placing one of these between them.
const std::string kInstallFolder = "  SetOutPath \"$INSTDIR\"";
const std::string kDocs = "  SetOutPath \"$INSTDIR\\docs\"";
const std::string kKeep = "  SetOverwrite off";
const std::string kReplace = "  SetOverwrite on";

// An exclusion is any entry of the folder that the group itself does not list, even if another
// group does. With a to d on disk, a and b going to $INSTDIR and c and d to docs, the first line
// excludes c and d, the second a and b. The wildcard stands at the group's first File line and
// keeps that line's separator.
INSTANTIATE_TEST_SUITE_P(
    Cases, FoldTest,
    ::testing::Values(FoldCase{"every file of the folder",
                               {"a.txt", "b.txt", "c.txt"},
                               {kInstallFolder, FileLine("dist/a.txt"), FileLine("dist/b.txt"),
                                FileLine("dist/c.txt"), "SectionEnd"},
                               {kInstallFolder, "  File \"dist/*\"", "", "", "SectionEnd"}},
                      FoldCase{"rows removed from the folder",
                               {"a.txt", "b.txt", "c.txt", "d.txt"},
                               {kInstallFolder, FileLine("dist/a.txt"), FileLine("dist/c.txt"),
                                FileLine("dist/d.txt")},
                               {kInstallFolder, "  File /x \"b.txt\" \"dist/*\"", "", ""}},
                      FoldCase{"a new file on disk, and a subfolder",
                               {"a.txt", "b.txt", "new.dll", "sub/x.txt"},
                               {FileLine("dist\\a.txt"), FileLine("dist\\b.txt")},
                               {"  File /x \"new.dll\" /x \"sub\" \"dist\\*\"", ""}},
                      FoldCase{"one folder to two destinations",
                               {"a.txt", "b.txt", "c.txt", "d.txt"},
                               {kInstallFolder, FileLine("dist/a.txt"), FileLine("dist/b.txt"),
                                kDocs, FileLine("dist/c.txt"), FileLine("dist/d.txt")},
                               {kInstallFolder, "  File /x \"c.txt\" /x \"d.txt\" \"dist/*\"", "",
                                kDocs, "  File /x \"a.txt\" /x \"b.txt\" \"dist/*\"", ""}},
                      FoldCase{"a destination met twice: one line for both visits",
                               {"a.txt", "b.txt", "c.txt"},
                               {kInstallFolder, FileLine("dist/a.txt"), kDocs,
                                FileLine("dist/b.txt"), kInstallFolder, FileLine("dist/c.txt")},
                               {kInstallFolder, "  File /x \"b.txt\" \"dist/*\"", kDocs,
                                FileLine("dist/b.txt"), kInstallFolder, ""}},
                      FoldCase{"a kept file between replaced ones keeps its own line",
                               {"a.txt", "b.ini", "c.txt"},
                               {kReplace, FileLine("dist/a.txt"), kKeep, FileLine("dist/b.ini"),
                                kReplace, FileLine("dist/c.txt")},
                               {kReplace, "  File /x \"b.ini\" \"dist/*\"", kKeep,
                                FileLine("dist/b.ini"), kReplace, ""}},
                      FoldCase{"a file missing on disk keeps its line, so makensis names it",
                               {"a.txt", "b.txt"},
                               {FileLine("dist/a.txt"), FileLine("dist/gone.txt"),
                                FileLine("dist/b.txt")},
                               {"  File \"dist/*\"", FileLine("dist/gone.txt"), ""}},
                      FoldCase{"a single file of a folder keeps its line",
                               {"a.txt", "b.txt"},
                               {FileLine("dist/a.txt")},
                               {FileLine("dist/a.txt")}},
                      FoldCase{"an unlisted name makensis would read as a variable",
                               {"a.txt", "b.txt", "$PLUGINSDIR.txt"},
                               {FileLine("dist/a.txt"), FileLine("dist/b.txt")},
                               {FileLine("dist/a.txt"), FileLine("dist/b.txt")}},
                      FoldCase{"another command between the lines: no fold across it",
                               {"a.txt", "b.txt"},
                               {FileLine("dist/a.txt"), "  Call Before", FileLine("dist/b.txt")},
                               {FileLine("dist/a.txt"), "  Call Before", FileLine("dist/b.txt")}}));

TEST(FoldedFileLines, ANameThatDiffersOnlyInCaseFromAListedOneIsNeverExcluded) {
    // makensis compares exclusions ignoring case: /x "A.TXT" would drop a.txt too.
    const Folder folder({"a.txt", "b.txt", "A.TXT"});
    // Where case is ignored, writing A.TXT lands in a.txt and leaves two entries instead of three,
    // so there would be no unlisted name to test.
    if (std::distance(fs::directory_iterator(folder.Path() + "/dist"), {}) < 3) {
        GTEST_SKIP() << "the file system ignores case";
    }
    const std::vector<std::string> script{FileLine("dist/a.txt"), FileLine("dist/b.txt")};
    EXPECT_EQ(folder.Fold(script).Lines(), script);
}

TEST(FoldedFileLines, ALongCommandRunsOnOverTheGroupsLinesOrStaysUnfolded) {
    std::vector<std::string> names;
    for (int i = 0; i < 400; ++i) {
        // Counting from 1000 gives every name four digits and so the same length, 32 characters,
        // which makes the space the exclusions need easy to work out.
        names.push_back("a-rather-long-file-name-" + std::to_string(1000 + i) + ".dat");
    }
    const Folder folder(names);
    std::vector<std::string> script;
    // Ten of the 400 files are listed, which leaves 390 to exclude. Each takes 38 characters with
    // /x, quotes and a space, 14820 in all: too much for one line below 4096, but within what ten
    // lines can hold.
    for (int i = 0; i < 10; ++i) {
        script.push_back(FileLine("dist/" + names[i]));
    }
    const FoldedFileLines fold = folder.Fold(script);
    ASSERT_EQ(fold.FoldedCount(), 1u);
    ASSERT_EQ(fold.Lines().size(), script.size());
    std::string joined;
    size_t used = 0;
    for (const std::string& line : fold.Lines()) {
        EXPECT_LT(line.size(), 4096u);
        if (line.ends_with(" \\")) {
            // Only the backslash is cut off; the space before it stays and separates the last
            // option of this line from the first of the next.
            joined += line.substr(0, line.size() - 1);
            ++used;
        } else if (!line.empty()) {
            joined += line;
            ++used;
            // The first line without a trailing backslash ends the command, so joined holds
            // exactly one File command.
            break;
        }
    }
    EXPECT_GT(used, 1u);
    EXPECT_TRUE(joined.ends_with(" \"dist/*\""));
    for (int i = 0; i < 400; ++i) {
        // The closing quote is part of the search, so only a whole name counts. The check works
        // both ways: the ten listed files must not be excluded, and each of the others must be.
        const bool excluded = joined.find("/x \"" + names[i] + "\"") != std::string::npos;
        EXPECT_EQ(excluded, i >= 10) << names[i];
    }

    // Two rows cannot hold 390 exclusions: they stay as they are.
    const std::vector<std::string> two(script.begin(), script.begin() + 2);
    // With two files listed, 398 names are left to exclude, about 15124 characters, while two
    // lines below 4096 hold at most 8190.
    EXPECT_EQ(folder.Fold(two).Lines(), two);
}

TEST(FoldedFileLines, AnErrorOnAWildcardLineNamesTheLineOfTheFileItQuotes) {
    const Folder folder({"a.txt", "b.txt", "c.txt"});
    const FoldedFileLines fold = folder.Fold(
        {kInstallFolder, FileLine("dist/a.txt"), FileLine("dist/b.txt"), FileLine("dist/c.txt")});
    ASSERT_EQ(fold.FoldedCount(), 1u);
    EXPECT_EQ(fold.LineOfFileIn(2, "File: failed opening file \"dist/c.txt\""), 4u);
    // A message that quotes no file of the group leaves the line number as it was given.
    EXPECT_EQ(fold.LineOfFileIn(2, "Internal compiler error"), 2u);
    EXPECT_EQ(fold.LineOfFileIn(1, "SetOutPath: \"dist/c.txt\""), 1u);
}

} // namespace
} // namespace quarix::testing
