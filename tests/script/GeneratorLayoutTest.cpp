#include "script/LayoutTemplate.h"
#include "tests/script/GeneratorFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace quarix::testing {
namespace {

using Lines = std::vector<std::string>;

const std::string kSetOutPath = "  SetOutPath \"$INSTDIR\"";
const std::string kCreateUninstaller = "  ;Create uninstaller";
const std::string kGetFolder =
    "  !insertmacro MUI_STARTMENU_GETFOLDER Application $STARTMENU_FOLDER";
const std::string kDeleteUninstallLink =
    "  Delete \"$SMPROGRAMS\\$STARTMENU_FOLDER\\Uninstall ${APPLICATION_NAME}.lnk\"";

size_t IndexOf(const Lines& lines, const std::string& element) {
    const auto found = std::find(lines.begin(), lines.end(), element);
    EXPECT_NE(found, lines.end()) << element;
    return static_cast<size_t>(found - lines.begin());
}

// The script split into its fixed elements and the two blocks the file rows make:
// the install block after SetOutPath (up to the empty element before "Create
// uninstaller") and the Delete lines after the Start-menu folder is read.
struct Split {
    Lines fixed;
    Lines installBlock;
    Lines removalBlock;
};

Split SplitScript(const Lines& lines) {
    const size_t installBegin = IndexOf(lines, kSetOutPath) + 1;
    const size_t installEnd = IndexOf(lines, kCreateUninstaller) - 1;
    const size_t removalBegin = IndexOf(lines, kGetFolder) + 1;
    const size_t removalEnd = IndexOf(lines, kDeleteUninstallLink);
    Split split;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i >= installBegin && i < installEnd) {
            split.installBlock.push_back(lines[i]);
        } else if (i >= removalBegin && i < removalEnd) {
            split.removalBlock.push_back(lines[i]);
        } else {
            split.fixed.push_back(lines[i]);
        }
    }
    return split;
}

const StartupData kNoGraphics = StartupIn("/nonexistent-quarix-folder");

TEST(GeneratorLayoutTest, WithoutFilesTheBlocksAreEmpty) {
    const Lines lines = Generate(DemoProject(), kNoGraphics);

    ASSERT_EQ(lines.size(), 124u);
    const size_t setOutPath = IndexOf(lines, kSetOutPath);
    EXPECT_EQ(lines[setOutPath + 1], "");
    EXPECT_EQ(lines[setOutPath + 2], kCreateUninstaller);
    EXPECT_EQ(lines[IndexOf(lines, kGetFolder) + 1], kDeleteUninstallLink);
}

struct FlagMix {
    const char* name;
    FileEntries rows;
    size_t elements; // 124 + files + uninstalled + both flags, + 3 + shortcuts when any
    size_t fileLines;
    size_t shortcutLines;
};

class GeneratorCountsTest : public ::testing::TestWithParam<FlagMix> {};

TEST_P(GeneratorCountsTest, ElementCountAndFixedElementsHold) {
    const FlagMix& mix = GetParam();
    const Lines fixed = Generate(DemoProject(), kNoGraphics);
    const Lines lines = Generate(DemoProject(mix.rows), kNoGraphics);

    EXPECT_EQ(lines.size(), mix.elements);
    const Split split = SplitScript(lines);
    EXPECT_EQ(split.fixed, fixed) << "every fixed element, in order, whatever the rows";

    const auto startsWith = [](const Lines& block, const std::string& prefix) {
        return static_cast<size_t>(std::count_if(
            block.begin(), block.end(), [&](const auto& e) { return e.starts_with(prefix); }));
    };
    EXPECT_EQ(startsWith(split.installBlock, "  File \""), mix.fileLines);
    EXPECT_EQ(startsWith(split.installBlock, "  CreateShortCut "), mix.shortcutLines);
    EXPECT_EQ(startsWith(split.installBlock, "  CreateDirectory "),
              mix.shortcutLines > 0 ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    FlagMixes, GeneratorCountsTest,
    ::testing::Values(FlagMix{"NoRows", {}, 124, 0, 0},
                      FlagMix{"WorkedExample",
                              {Row("C:\\Build\\demo.exe", "yes", "yes"),
                               Row("C:\\Build\\readme.txt", "no", "yes")},
                              133,
                              2,
                              1},
                      FlagMix{"NeitherFlag",
                              {Row("a", "no", "no"), Row("b", "no", "no"), Row("c", "no", "no")},
                              127,
                              3,
                              0},
                      FlagMix{"ShortcutOnly", {Row("a.exe", "yes", "no")}, 129, 1, 1},
                      FlagMix{"UninstallOnly", {Row("a.dll", "no", "yes")}, 126, 1, 0},
                      FlagMix{
                          "BothFlagsThrice",
                          {Row("a", "yes", "yes"), Row("b", "yes", "yes"), Row("c", "yes", "yes")},
                          139,
                          3,
                          3},
                      FlagMix{"FlagsOtherThanLowerCaseYesAreNotSet",
                              {Row("a", "Yes", "YES"), Row("b", "YES", "Yes"), Row("c", "", ""),
                               Row("d", "yes ", " yes")},
                              128,
                              4,
                              0},
                      FlagMix{"Mixed",
                              {Row("a", "no", "yes"), Row("b", "yes", "no"), Row("c", "yes", "yes"),
                               Row("d", "no", "no")},
                              136,
                              4,
                              2}),
    [](const ::testing::TestParamInfo<FlagMix>& mixInfo) {
        return std::string(mixInfo.param.name);
    });

TEST(GeneratorLayoutTest, FileRowsGiveFilesShortcutsAndDeletesInRowOrder) {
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

    EXPECT_EQ(
        split.installBlock,
        (Lines{
            "  File \"/home/u/build/demo.exe\"",
            "  File \"C:\\Docs\\manual.doc\"",
            "  File \"C:readme.txt\"",
            "  File \"D:\\a\\same.dll\"",
            "  File \"D:\\b\\same.dll\"",
            "  File \"notes\"",
            "  File \"C:\\x\\odd.txt\"",
            "",
            "  ;Shortcuts",
            "  CreateDirectory \"$SMPROGRAMS\\$STARTMENU_FOLDER\"",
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

TEST(GeneratorLayoutTest, PathsGoInUnchangedAndAFolderPathHasAnEmptyFileName) {
    const Project project = DemoProject({
        Row("/home/u/my build/$weird \"name\".exe", "yes", "yes"),
        Row("C:\\folder\\", "yes", "yes"),
    });

    const Split split = SplitScript(Generate(project, kNoGraphics));

    ASSERT_EQ(split.installBlock.size(), 7u);
    EXPECT_EQ(split.installBlock[0], "  File \"/home/u/my build/$weird \"name\".exe\"");
    EXPECT_EQ(split.installBlock[1], "  File \"C:\\folder\\\"");
    EXPECT_EQ(split.installBlock[5], "  CreateShortCut \"$SMPROGRAMS\\$STARTMENU_FOLDER\\$weird "
                                     "\"name\".exe.lnk\" \"$INSTDIR\\$weird \"name\".exe\"");
    EXPECT_EQ(split.installBlock[6],
              "  CreateShortCut \"$SMPROGRAMS\\$STARTMENU_FOLDER\\.lnk\" \"$INSTDIR\\\"");
    EXPECT_EQ(split.removalBlock[1], "  Delete \"$INSTDIR\\\"");
}

TEST(LayoutTemplateTest, ReadsLinesMarksAndSlots) {
    const std::vector<TemplateElement> elements =
        ParseTemplate("a <AppName>!\\r\\n\n\n<FileLines>\nC:\\x\\r\\n\\r\\n\n");
    ASSERT_EQ(elements.size(), 4u);
    SlotValues values;
    values[Slot::AppName] = "Demo";
    EXPECT_EQ(Expand(elements[0], values), "a Demo!\r\n");
    EXPECT_EQ(Expand(elements[1], values), "");
    EXPECT_EQ(elements[2].block, Slot::FileLines);
    EXPECT_EQ(Expand(elements[3], values), "C:\\x\\r\\n\r\n") << "only the last mark counts";

    EXPECT_THROW(ParseTemplate("  Name <AppNmae>"), std::logic_error);
    EXPECT_THROW(ParseTemplate("x<FileLines>"), std::logic_error);
}

} // namespace
} // namespace quarix::testing
