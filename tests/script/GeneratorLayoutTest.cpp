/*
 * Checks which elements a generated NSIS script holds, and in what order, without golden files.
 * The layout tests generate a script from a few file rows, cut it at fixed landmark lines with
 * SplitScript and compare the resulting blocks with the lines those rows must give. The landmarks
 * are matched as whole strings, so a change of their text in the generator has to be repeated
 * here. The parameterised test compares counts for mixes of the two flags with a script made
 * without rows. The template tests at the end call ParseTemplate and Expand directly, on small
 * templates of their own.
 */
#include "script/LayoutTemplate.h"
#include "tests/script/GeneratorFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace quarix::testing {
namespace {

using Lines = std::vector<std::string>;

// This line can occur again further down, because rows in subfolders make the script switch back
// to the install folder. IndexOf takes the first occurrence, which is the one that opens the file
// block.
const std::string kSetOutPath = "  SetOutPath \"$INSTDIR\"";
const std::string kCreateUninstaller = "  ;Create uninstaller";
const std::string kCreateDirectory = "  CreateDirectory \"$SMPROGRAMS\\$STARTMENU_FOLDER\"";
const std::string kUninstallerLink =
    "  CreateShortCut \"$SMPROGRAMS\\$STARTMENU_FOLDER\\Uninstall ${APPLICATION_NAME}.lnk\" "
    "\"$INSTDIR\\Uninstall.exe\"";
const std::string kReadStartMenuFolder =
    "  ReadRegStr $STARTMENU_FOLDER HKCU \"Software\\${APPLICATION_PUBLISHER}\\"
    "${APPLICATION_NAME}\" \"Start Menu Folder\"";
// StrCmp jumps to the label when its two strings are equal, here when the folder name read from
// the registry is empty. The files' Delete lines stand before this jump and the links' after it,
// so the files are deleted whether or not there are links.
const std::string kSkipLinksWithoutFolder = "  StrCmp $STARTMENU_FOLDER \"\" NoStartMenuLinks";
const std::string kSkipLinksOfNoShortcuts = "  StrCmp $0 \">\" NoStartMenuLinks";
// A prefix and not a whole element: it ends after the space before the value, because the icon
// path that follows depends on the rows.
const std::string kDisplayIcon = "  WriteRegStr HKLM "
                                 "\"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"
                                 "${APPLICATION_NAME}\" \"DisplayIcon\" ";
const std::string kDeleteUninstallLink =
    "  Delete \"$SMPROGRAMS\\$STARTMENU_FOLDER\\Uninstall ${APPLICATION_NAME}.lnk\"";
const std::string kDeleteUninstaller = "  Delete \"$INSTDIR\\Uninstall.exe\"";
const std::string kRemoveInstallFolder = "  RMDir \"$INSTDIR\\\"";

// Gives the position of the first element equal to the whole string. A missing element is reported
// as a non-fatal failure with its text, and the result is then lines.size().
size_t IndexOf(const Lines& lines, const std::string& element) {
    const auto found = std::find(lines.begin(), lines.end(), element);
    EXPECT_NE(found, lines.end()) << element;
    return static_cast<size_t>(found - lines.begin());
}

// The script split into its fixed elements and the blocks the file rows make: the files
// after the first SetOutPath (up to the empty element before "Create uninstaller"), the
// shortcuts between CreateDirectory and the uninstaller's link, the files' Delete lines
// after the Start-menu folder is read and the links' before the uninstaller's link is
// deleted, and the RMDir lines between the uninstaller's deletion and the install
// folder's removal. The Add/Remove entry's icon, which names a row, stands apart.
struct Split {
    // Holds what lies in none of the blocks, apart from the icon line. For a given set-up it must
    // be the same whatever the rows are, which is what the counts test relies on.
    Lines fixed;
    Lines fileBlock;
    Lines shortcutBlock;
    Lines fileRemovalBlock;
    Lines linkRemovalBlock;
    Lines folderBlock;
    Lines displayIcon;
    // Repeats the lines of the two removal blocks joined together, so a test can compare both with
    // one list. It is not a further part of the script.
    Lines removalBlock; // the files' Delete lines, then the links'
};

Split SplitScript(const Lines& lines) {
    // A half-open range of element positions together with the member of Split that collects them.
    // The pointer to member lets one loop fill all the blocks from the table below.
    struct Range {
        size_t begin, end;
        Lines Split::*block;
    };
    // Each begin is one past its landmark and each end is the next landmark itself, so the
    // landmarks stay among the fixed elements. The file block ends one earlier because the empty
    // element before "Create uninstaller" is fixed too. Without rows SetOutPath at n is followed
    // by the empty element at n+1 and the comment at n+2, so the range runs from n+1 to n+1 and is
    // empty.
    const Range ranges[] = {
        {IndexOf(lines, kSetOutPath) + 1, IndexOf(lines, kCreateUninstaller) - 1,
         &Split::fileBlock},
        {IndexOf(lines, kCreateDirectory) + 1, IndexOf(lines, kUninstallerLink),
         &Split::shortcutBlock},
        {IndexOf(lines, kReadStartMenuFolder) + 1, IndexOf(lines, kSkipLinksWithoutFolder),
         &Split::fileRemovalBlock},
        {IndexOf(lines, kSkipLinksOfNoShortcuts) + 1, IndexOf(lines, kDeleteUninstallLink),
         &Split::linkRemovalBlock},
        {IndexOf(lines, kDeleteUninstaller) + 1, IndexOf(lines, kRemoveInstallFolder),
         &Split::folderBlock},
    };
    Split split;
    for (size_t i = 0; i < lines.size(); ++i) {
        // An element counts as fixed, or as the icon, until a range claims it. The ranges do not
        // overlap in a well-formed script, so each element goes to one block and keeps its order
        // within it.
        Lines* block = lines[i].starts_with(kDisplayIcon) ? &split.displayIcon : &split.fixed;
        for (const Range& range : ranges) {
            if (i >= range.begin && i < range.end) {
                block = &(split.*range.block);
            }
        }
        block->push_back(lines[i]);
    }
    split.removalBlock = split.fileRemovalBlock;
    split.removalBlock.insert(split.removalBlock.end(), split.linkRemovalBlock.begin(),
                              split.linkRemovalBlock.end());
    return split;
}

// The folder is meant not to exist, so that no graphics.ini is found there and the expected lines
// do not depend on the pictures of a configuration.
const StartupData kNoGraphics = StartupIn("/nonexistent-quarix-folder");

TEST(GeneratorLayoutTest, WithoutFilesTheBlocksAreEmpty) {
    const Lines lines = Generate(DemoProject(), kNoGraphics);

    // SplitScript takes the icon line out of the fixed elements, so it is put back at the position
    // it has in the whole script. That position is also right in the shorter list, because nothing
    // before it was taken out. If any block held a line, the rebuilt list would be shorter than
    // the script and the comparison would fail.
    Lines fixedAndIcon = SplitScript(lines).fixed;
    fixedAndIcon.insert(fixedAndIcon.begin() +
                            static_cast<std::ptrdiff_t>(std::find_if(lines.begin(), lines.end(),
                                                                     [](const std::string& line) {
                                                                         return line.starts_with(
                                                                             kDisplayIcon);
                                                                     }) -
                                                        lines.begin()),
                        kDisplayIcon + "\"$INSTDIR\\Uninstall.exe\"");
    EXPECT_EQ(fixedAndIcon, lines) << "every element is a fixed one, the icon the uninstaller's";
    // The neighbours of the landmarks are checked as well, to show that each pair encloses
    // nothing, and not just that the total is right.
    const size_t setOutPath = IndexOf(lines, kSetOutPath);
    EXPECT_EQ(lines[setOutPath + 1], "");
    EXPECT_EQ(lines[setOutPath + 2], kCreateUninstaller);
    EXPECT_EQ(lines[IndexOf(lines, kCreateDirectory) + 1], kUninstallerLink)
        << "the uninstaller's link comes without a Shortcut row";
    EXPECT_EQ(lines[IndexOf(lines, kReadStartMenuFolder) + 1], kSkipLinksWithoutFolder);
    EXPECT_EQ(lines[IndexOf(lines, kSkipLinksOfNoShortcuts) + 1], kDeleteUninstallLink);
    EXPECT_EQ(lines[IndexOf(lines, kDeleteUninstaller) + 1], kRemoveInstallFolder);
}

struct FlagMix {
    const char* name;
    FileEntries rows;
    // Elements the rows add to a script without rows. A row with both flags counts once more than
    // its file, shortcut and Delete line, for the Delete of its link. "Mixed" has 4 files, 2
    // shortcuts, 2 uninstalled, 1 with both flags and 4 switches, which makes 13.
    size_t rowElements; // files + shortcuts + uninstalled + both flags + overwrite switches
    size_t fileLines;
    size_t shortcutLines;
    // A run of kept rows, those whose uninstall flag is not "yes", costs two lines however long it
    // is: "off" before it and "on" after it. The three rows of "NeitherFlag" give 2, while the two
    // separate kept rows of "Mixed" give 4.
    size_t overwriteSwitches; // SetOverwrite lines around the runs of kept rows
};

class GeneratorCountsTest : public ::testing::TestWithParam<FlagMix> {};

TEST_P(GeneratorCountsTest, ElementCountAndFixedElementsHold) {
    const FlagMix& mix = GetParam();
    // The script without rows is generated afresh as the baseline instead of writing its length
    // down as a number, so a new fixed element in the generator does not upset these counts.
    const Lines fixed = Generate(DemoProject(), kNoGraphics);
    const Lines lines = Generate(DemoProject(mix.rows), kNoGraphics);

    // The icon line does not enter into the difference: it is there with and without rows, and
    // only its value changes.
    EXPECT_EQ(lines.size(), fixed.size() + mix.rowElements);
    const Split split = SplitScript(lines);
    EXPECT_EQ(split.fixed, SplitScript(fixed).fixed)
        << "every fixed element, in order, whatever the rows";

    const auto startsWith = [](const Lines& block, const std::string& prefix) {
        return static_cast<size_t>(std::count_if(
            block.begin(), block.end(), [&](const auto& e) { return e.starts_with(prefix); }));
    };
    EXPECT_EQ(startsWith(split.fileBlock, "  File \""), mix.fileLines);
    EXPECT_EQ(startsWith(split.fileBlock, "  SetOverwrite "), mix.overwriteSwitches);
    // The two kinds of line must account for the whole block, so a stray element of another kind
    // fails here even if both counts are right.
    EXPECT_EQ(split.fileBlock.size(), mix.fileLines + mix.overwriteSwitches)
        << "flat rows set no output path";
    EXPECT_EQ(startsWith(split.shortcutBlock, "  CreateShortCut "), mix.shortcutLines);
    EXPECT_EQ(split.shortcutBlock.size(), mix.shortcutLines);
    // None of the rows in these mixes names a folder, so there is no folder of its own to remove.
    EXPECT_EQ(split.folderBlock, Lines{});
}

// The flags are compared exactly: "Yes", "YES", an empty text and "yes " with a space all count as
// not set. The four rows of that mix are therefore one run of kept files, with 4 File lines and 2
// switches and neither shortcuts nor Delete lines.
INSTANTIATE_TEST_SUITE_P(
    FlagMixes, GeneratorCountsTest,
    ::testing::Values(FlagMix{"NoRows", {}, 0, 0, 0, 0},
                      FlagMix{"WorkedExample",
                              {Row("C:\\Build\\demo.exe", "yes", "yes"),
                               Row("C:\\Build\\readme.txt", "no", "yes")},
                              6,
                              2,
                              1,
                              0},
                      FlagMix{"NeitherFlag",
                              {Row("a", "no", "no"), Row("b", "no", "no"), Row("c", "no", "no")},
                              5,
                              3,
                              0,
                              2},
                      FlagMix{"ShortcutOnly", {Row("a.exe", "yes", "no")}, 4, 1, 1, 2},
                      FlagMix{"UninstallOnly", {Row("a.dll", "no", "yes")}, 2, 1, 0, 0},
                      FlagMix{
                          "BothFlagsThrice",
                          {Row("a", "yes", "yes"), Row("b", "yes", "yes"), Row("c", "yes", "yes")},
                          12,
                          3,
                          3,
                          0},
                      FlagMix{"FlagsOtherThanLowerCaseYesAreNotSet",
                              {Row("a", "Yes", "YES"), Row("b", "YES", "Yes"), Row("c", "", ""),
                               Row("d", "yes ", " yes")},
                              6,
                              4,
                              0,
                              2},
                      FlagMix{"Mixed",
                              {Row("a", "no", "yes"), Row("b", "yes", "no"), Row("c", "yes", "yes"),
                               Row("d", "no", "no")},
                              13,
                              4,
                              2,
                              4}),
    [](const ::testing::TestParamInfo<FlagMix>& mixInfo) {
        // GoogleTest builds the test name from this, so each mix needs a name of its own made of
        // letters, digits or underscores.
        return std::string(mixInfo.param.name);
    });

TEST(GeneratorLayoutTest, FileRowsGiveFilesShortcutsAndDeletesInRowOrder) {
    // The paths cover the ways a file name is cut off: after a slash, after a backslash, after the
    // colon of "C:readme.txt", and not at all for "notes". Two rows share the name same.dll, and
    // the last row has flags in the wrong case.
    const Project project = DemoProject({
        Row("/home/u/build/demo.exe", "yes", "yes"),
        Row("C:\\Docs\\manual.doc", "yes", "no"),
        Row("C:readme.txt", "no", "yes"),
        Row("D:\\a\\same.dll", "no", "yes"),
        Row("D:\\b\\same.dll", "no", "yes"),
        Row("notes", "yes", "yes"),
        Row("C:\\x\\odd.txt", "Yes", "YES"),
    });

    const Split split = SplitScript(Generate(project, kNoGraphics));

    // manual.doc and odd.txt are not uninstalled, so each stands between an "off" and an "on".
    // With SetOverwrite off, NSIS leaves a file alone that already exists on the target. The last
    // row is a kept one, so the block still ends by switching back to "on".
    EXPECT_EQ(split.fileBlock, (Lines{
                                   "  File \"/home/u/build/demo.exe\"",
                                   "  SetOverwrite off",
                                   "  File \"C:\\Docs\\manual.doc\"",
                                   "  SetOverwrite on",
                                   "  File \"C:readme.txt\"",
                                   "  File \"D:\\a\\same.dll\"",
                                   "  File \"D:\\b\\same.dll\"",
                                   "  File \"notes\"",
                                   "  SetOverwrite off",
                                   "  File \"C:\\x\\odd.txt\"",
                                   "  SetOverwrite on",
                               }));
    EXPECT_EQ(split.displayIcon, Lines{kDisplayIcon + "\"$INSTDIR\\demo.exe\""});
    EXPECT_EQ(
        split.shortcutBlock,
        (Lines{
            "  CreateShortCut \"$SMPROGRAMS\\$STARTMENU_FOLDER\\demo.exe.lnk\" "
            "\"$INSTDIR\\demo.exe\"",
            "  CreateShortCut \"$SMPROGRAMS\\$STARTMENU_FOLDER\\manual.doc.lnk\" "
            "\"$INSTDIR\\manual.doc\"",
            "  CreateShortCut \"$SMPROGRAMS\\$STARTMENU_FOLDER\\notes.lnk\" \"$INSTDIR\\notes\"",
        }));
    // Files first, then the links of the rows with both flags; duplicates stay.
    EXPECT_EQ(split.removalBlock, (Lines{
                                      "  Delete \"$INSTDIR\\demo.exe\"",
                                      "  Delete \"$INSTDIR\\readme.txt\"",
                                      "  Delete \"$INSTDIR\\same.dll\"",
                                      "  Delete \"$INSTDIR\\same.dll\"",
                                      "  Delete \"$INSTDIR\\notes\"",
                                      "  Delete \"$SMPROGRAMS\\$STARTMENU_FOLDER\\demo.exe.lnk\"",
                                      "  Delete \"$SMPROGRAMS\\$STARTMENU_FOLDER\\notes.lnk\"",
                                  }));
}

// Quotes inside a path are not escaped in any of the lines. A path that ends in a backslash has
// nothing after the last separator, so its link is called ".lnk" and its target is the bare
// "$INSTDIR\".
TEST(GeneratorLayoutTest, PathsGoInUnchangedAndAFolderPathHasAnEmptyFileName) {
    const Project project = DemoProject({
        Row("/home/u/my build/weird \"name\".exe", "yes", "yes"),
        Row("C:\\folder\\", "yes", "yes"),
    });

    const Split split = SplitScript(Generate(project, kNoGraphics));

    EXPECT_EQ(split.fileBlock,
              (Lines{"  File \"/home/u/my build/weird \"name\".exe\"", "  File \"C:\\folder\\\""}));
    EXPECT_EQ(split.shortcutBlock,
              (Lines{"  CreateShortCut \"$SMPROGRAMS\\$STARTMENU_FOLDER\\weird "
                     "\"name\".exe.lnk\" \"$INSTDIR\\weird \"name\".exe\"",
                     "  CreateShortCut \"$SMPROGRAMS\\$STARTMENU_FOLDER\\.lnk\" \"$INSTDIR\\\""}));
    EXPECT_EQ(split.removalBlock[1], "  Delete \"$INSTDIR\\\"");
}

// A "$" of a name reaches the lines the installer evaluates when it runs as "$$", so it
// is not read as a variable there; the File line, read by makensis, keeps it as it is.
TEST(GeneratorLayoutTest, DollarsOfNamesAreDoubledWhereTheInstallerReadsThem) {
    const Project project = DemoProject({
        Row("/src/price $5.txt", "yes", "yes"),
        Row("/src/$R0/$$x.dll", "yes", "yes", "$R0\\a$b"),
    });

    const Split split = SplitScript(Generate(project, kNoGraphics));

    // The folder is written as "$$R0\a$$b" even in this block, since SetOutPath is carried out by
    // the installer. Only the source path after File keeps its single dollars.
    EXPECT_EQ(split.fileBlock, (Lines{
                                   "  File \"/src/price $5.txt\"",
                                   "  SetOutPath \"$INSTDIR\\$$R0\\a$$b\"",
                                   "  File \"/src/$R0/$$x.dll\"",
                               }));
    // The file block has left the output path in the last row's folder, so this block begins by
    // setting it anew. Each dollar is doubled by itself, which turns "$$x.dll" into "$$$$x.dll".
    EXPECT_EQ(split.shortcutBlock,
              (Lines{
                  "  SetOutPath \"$INSTDIR\"",
                  "  CreateShortCut \"$SMPROGRAMS\\$STARTMENU_FOLDER\\price $$5.txt.lnk\" "
                  "\"$INSTDIR\\price $$5.txt\"",
                  "  SetOutPath \"$INSTDIR\\$$R0\\a$$b\"",
                  "  CreateShortCut \"$SMPROGRAMS\\$STARTMENU_FOLDER\\$$$$x.dll.lnk\" "
                  "\"$INSTDIR\\$$R0\\a$$b\\$$$$x.dll\"",
                  "  SetOutPath \"$INSTDIR\"",
              }));
    EXPECT_EQ(split.removalBlock,
              (Lines{
                  "  Delete \"$INSTDIR\\price $$5.txt\"",
                  "  Delete \"$INSTDIR\\$$R0\\a$$b\\$$$$x.dll\"",
                  "  Delete \"$SMPROGRAMS\\$STARTMENU_FOLDER\\price $$5.txt.lnk\"",
                  "  Delete \"$SMPROGRAMS\\$STARTMENU_FOLDER\\$$$$x.dll.lnk\"",
              }));
    // The parent "$$R0" has no row of its own. It comes from splitting the row's folder at the
    // backslash, and it follows the folder inside it.
    EXPECT_EQ(split.folderBlock,
              (Lines{"  RMDir \"$INSTDIR\\$$R0\\a$$b\"", "  RMDir \"$INSTDIR\\$$R0\""}));
}

TEST(GeneratorLayoutTest, TreeRowsSetTheOutputPathWhereTheFolderChanges) {
    const Project project = DemoProject({
        Row("/d/app.exe", "yes", "yes"),
        Row("/d/p/q.dll", "no", "yes", "platforms"),
        Row("/d/p/r.dll", "no", "no", "platforms"),
        Row("/d/t/tool.exe", "yes", "no", "tools\\bin"),
        Row("/d/readme.txt", "no", "yes"),
        Row("/d/t/more.exe", "yes", "yes", "tools\\bin"),
    });

    const Split split = SplitScript(Generate(project, kNoGraphics));

    // Folder and overwrite mode change independently. r.dll and tool.exe are both kept, so "off"
    // lasts across the change of folder between them. At readme.txt both change, and the folder is
    // set first. The last row is uninstalled and the mode is already "on", so no switch ends the
    // block.
    EXPECT_EQ(split.fileBlock, (Lines{
                                   "  File \"/d/app.exe\"",
                                   "  SetOutPath \"$INSTDIR\\platforms\"",
                                   "  File \"/d/p/q.dll\"",
                                   "  SetOverwrite off",
                                   "  File \"/d/p/r.dll\"",
                                   "  SetOutPath \"$INSTDIR\\tools\\bin\"",
                                   "  File \"/d/t/tool.exe\"",
                                   "  SetOutPath \"$INSTDIR\"",
                                   "  SetOverwrite on",
                                   "  File \"/d/readme.txt\"",
                                   "  SetOutPath \"$INSTDIR\\tools\\bin\"",
                                   "  File \"/d/t/more.exe\"",
                               }));
    // Each shortcut starts in its file's folder, the uninstaller's in the install folder.
    EXPECT_EQ(split.shortcutBlock,
              (Lines{
                  "  SetOutPath \"$INSTDIR\"",
                  "  CreateShortCut \"$SMPROGRAMS\\$STARTMENU_FOLDER\\app.exe.lnk\" "
                  "\"$INSTDIR\\app.exe\"",
                  "  SetOutPath \"$INSTDIR\\tools\\bin\"",
                  "  CreateShortCut \"$SMPROGRAMS\\$STARTMENU_FOLDER\\tool.exe.lnk\" "
                  "\"$INSTDIR\\tools\\bin\\tool.exe\"",
                  "  CreateShortCut \"$SMPROGRAMS\\$STARTMENU_FOLDER\\more.exe.lnk\" "
                  "\"$INSTDIR\\tools\\bin\\more.exe\"",
                  "  SetOutPath \"$INSTDIR\"",
              }));
    EXPECT_EQ(split.removalBlock, (Lines{
                                      "  Delete \"$INSTDIR\\app.exe\"",
                                      "  Delete \"$INSTDIR\\platforms\\q.dll\"",
                                      "  Delete \"$INSTDIR\\readme.txt\"",
                                      "  Delete \"$INSTDIR\\tools\\bin\\more.exe\"",
                                      "  Delete \"$SMPROGRAMS\\$STARTMENU_FOLDER\\app.exe.lnk\"",
                                      "  Delete \"$SMPROGRAMS\\$STARTMENU_FOLDER\\more.exe.lnk\"",
                                  }));
    // Every folder and the folders above it once, deepest first; kept files keep theirs.
    EXPECT_EQ(split.folderBlock, (Lines{
                                     "  RMDir \"$INSTDIR\\tools\\bin\"",
                                     "  RMDir \"$INSTDIR\\platforms\"",
                                     "  RMDir \"$INSTDIR\\tools\"",
                                 }));
}

TEST(GeneratorLayoutTest, FoldersAreRemovedOnceEachDeepestFirstAndNeverWholesale) {
    const Project project = DemoProject({
        Row("/x/1", "no", "no", "a\\b\\c"),
        Row("/x/2", "no", "yes", "z"),
        Row("/x/3", "no", "yes", "a\\b\\c"),
        Row("/x/4", "no", "yes", "a\\y"),
        Row("/x/5", "no", "yes", "a"),
        Row("/x/6", "no", "yes", "B"),
    });

    const Lines lines = Generate(project, kNoGraphics);

    // The number of levels decides first, so "a\b\c" leads and "a\b" and "a\y" come before all
    // single folders. Within a level the order is by character code, which puts "B" before "a".
    // "a\b" appears only as a parent, and "a" is both a parent and a row's folder but is listed
    // once.
    EXPECT_EQ(SplitScript(lines).folderBlock, (Lines{
                                                  "  RMDir \"$INSTDIR\\a\\b\\c\"",
                                                  "  RMDir \"$INSTDIR\\a\\b\"",
                                                  "  RMDir \"$INSTDIR\\a\\y\"",
                                                  "  RMDir \"$INSTDIR\\B\"",
                                                  "  RMDir \"$INSTDIR\\a\"",
                                                  "  RMDir \"$INSTDIR\\z\"",
                                              }));
    // With /r, RMDir would delete a folder with everything in it, including files the user put
    // there. The search covers whole lines, so the source paths of this test must not contain "/r"
    // themselves; "/x/1" is fine, "/readme" would fail.
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("/r"), std::string::npos) << line;
    }
}

TEST(GeneratorLayoutTest, OnlyThePublisherFolderChoiceRemovesTheFolderAboveTheInstallFolder) {
    const struct {
        const char* path;
        bool removesParent;
    } cases[] = {
        {"$PROGRAMFILES\\${APPLICATION_PUBLISHER}\\${APPLICATION_NAME}", true},
        {"(default)", false},
        {"$PROGRAMFILES\\${APPLICATION_NAME}", false},
        {"$PROGRAMFILES\\${APPLICATION_PUBLISHER}\\${APPLICATION_NAME}\\", false},
        {"C:\\Example Soft\\Demo", false},
    };
    const size_t fixedCount = Generate(DemoProject(), kNoGraphics).size();
    for (const auto& c : cases) {
        Project project = DemoProject();
        project.setup.Write("Installation Path", c.path);
        const Lines lines = Generate(project, kNoGraphics);
        const size_t removeInstallFolder = IndexOf(lines, kRemoveInstallFolder);
        EXPECT_EQ(lines[removeInstallFolder + 1] == "  RMDir \"$INSTDIR\\..\"", c.removesParent)
            << c.path;
        // The count shows that the extra line is the only difference the path makes to the number
        // of elements.
        EXPECT_EQ(lines.size(), fixedCount + (c.removesParent ? 1 : 0)) << c.path;
    }
}

TEST(LayoutTemplateTest, ReadsLinesMarksAndSlots) {
    // A doubled backslash in this literal is one character of the template, so "\\r\\n" is a mark
    // spelled out in the text, while "\n" ends a template line. The final line end does not start
    // a sixth element, but the empty second line is an element.
    const std::vector<TemplateElement> elements = ParseTemplate(
        "a <APPLICATION_NAME>!\\r\\n\n\n<FileLines>\nC:\\x\\r\\n\\r\\n\n  File \"<Path>\"\n");
    ASSERT_EQ(elements.size(), 5u);
    // Values of the whole run, such as the application name, are set once in ScriptValues. The
    // parts of a row, such as its path, are set on the SlotValues built from it.
    ScriptValues run;
    run.Set("APPLICATION_NAME", "Demo");
    SlotValues values(run);
    values[RowPart::Path] = "C:\\a.exe";
    EXPECT_EQ(Expand(elements[0], values), "a Demo!\r\n");
    EXPECT_EQ(Expand(elements[1], values), "");
    EXPECT_EQ(elements[2].block, Block::FileLines);
    EXPECT_EQ(Expand(elements[3], values), "C:\\x\\r\\n\r\n") << "only the last mark counts";
    EXPECT_EQ(Expand(elements[4], values), "  File \"C:\\a.exe\"");

    // A misspelt slot is refused while the template is parsed, before any value is filled in. A
    // block slot such as <FileLines> has to stand alone on its line.
    EXPECT_THROW(ParseTemplate("  Name <AppNmae>"), std::logic_error);
    EXPECT_THROW(ParseTemplate("x<FileLines>"), std::logic_error);
}

// Which lines of a template a run writes, for a few values of the path row.
std::vector<std::string> Written(std::string_view text, std::string_view path) {
    ScriptValues run;
    run.Set("INSTALL_PATH", std::string(path));
    const SlotValues values(run);
    std::vector<std::string> written;
    // IsWritten is asked before Expand, so an element whose test fails leaves no empty line
    // behind.
    for (const TemplateElement& element : ParseTemplate(text)) {
        if (element.IsWritten(values)) {
            written.push_back(Expand(element, values));
        }
    }
    return written;
}

TEST(LayoutTemplateTest, TestedLinesAndBlocksFollowTheirValue) {
    // "?" writes a line when the value is set, or equals the text after "=", and "!" when it is
    // not. A test with text after it governs that line alone; a test alone on its line governs
    // everything up to its <end>, and such blocks can be nested.
    const std::string_view text = "first\n"
                                  "<?INSTALL_PATH>set <INSTALL_PATH>\n"
                                  "<!INSTALL_PATH>unset\n"
                                  "<?INSTALL_PATH=C:\\x>is C:\\x\n"
                                  "<!INSTALL_PATH=C:\\x>\n"
                                  "not C:\\x\n"
                                  "<?INSTALL_PATH>\n"
                                  "nested, set and not C:\\x\n"
                                  "<end>\n"
                                  "<end>\n"
                                  "last\n";
    // An empty value also differs from "C:\x", so the outer block is written, but the inner test
    // for a set value fails. With "C:\x" it is the other way round: the inner test would pass, yet
    // the outer one hides it. Only "D:\y" passes both.
    EXPECT_EQ(Written(text, ""), (Lines{"first", "unset", "not C:\\x", "last"}));
    EXPECT_EQ(Written(text, "C:\\x"), (Lines{"first", "set C:\\x", "is C:\\x", "last"}));
    EXPECT_EQ(Written(text, "D:\\y"),
              (Lines{"first", "set D:\\y", "not C:\\x", "nested, set and not C:\\x", "last"}));

    EXPECT_THROW(ParseTemplate("<?NoSuchValue>x"), std::logic_error);
    EXPECT_THROW(ParseTemplate("<?INSTALL_PATH>\nx"), std::logic_error) << "no <end>";
    EXPECT_THROW(ParseTemplate("x\n<end>"), std::logic_error) << "no test to end";
}

} // namespace
} // namespace quarix::testing
