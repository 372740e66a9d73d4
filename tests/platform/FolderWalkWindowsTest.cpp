// The folder walk on Windows: the listing through std::filesystem, names as ANSI text,
// paths joined with backslashes.
#include "platform/FolderWalk.h"

#include "platform/AnsiText.h"
#include "platform/FileIo.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <windows.h>

namespace quarix {
namespace {

// The files are created in neither the expected order nor a sorted one, so the order found can
// only come from the walk.
TEST(FolderWalkOnWindows, FilesFirstThenSubfoldersEachSortedAndJoinedWithBackslashes) {
    const testing::TempDir dir;
    const std::string root = dir.Path() + "\\dist";
    // Spelling the name in wide escapes and converting it keeps the test independent of the
    // encoding of this source file.
    const std::string accented = AnsiFromWide(L"\u00E9t\u00E9.qm");
    for (const std::string& name :
         {std::string("b.txt"), std::string("A.exe"), std::string("a.dll"),
          std::string("sub\\Z.txt"), std::string("sub\\inner\\deep file.dat"),
          "Styles\\" + accented}) {
        const std::string path = root + "\\" + name;
        // Writing comes after the parent folder exists. Each file holds its own relative name as
        // its text, which lets a later read tell which file a returned path opened.
        std::filesystem::create_directories(NativePath(path).parent_path());
        WriteFileReplacing(path, name);
    }
    // A folder without files gets no entry of its own: five folders lie in the tree, the root
    // included, and four are expected.
    std::filesystem::create_directories(NativePath(root + "\\empty"));

    const FolderWalkResult walk = WalkFolder(root);
    std::vector<std::pair<std::string, std::vector<std::string>>> found;
    for (const WalkedFolder& folder : walk.folders) {
        found.emplace_back(folder.folder, folder.paths);
    }
    // Sorting ignores case: by bytes "A.exe" would come before "a.dll", since 'A' is 65 and 'a' is
    // 97. The root's own entry has an empty name, and "sub" comes before "sub\inner".
    const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
        {"", {root + "\\a.dll", root + "\\A.exe", root + "\\b.txt"}},
        {"Styles", {root + "\\Styles\\" + accented}},
        {"sub", {root + "\\sub\\Z.txt"}},
        {"sub\\inner", {root + "\\sub\\inner\\deep file.dat"}},
    };
    EXPECT_EQ(found, expected);
    EXPECT_EQ(walk.unreadable, std::vector<std::string>{});
    // Entry 1 is Styles, right after the root. Reading through the returned path shows that the
    // accented name survived the listing as a path that still opens.
    EXPECT_EQ(ReadWholeFile(walk.folders[1].paths[0]), "Styles\\" + accented);

    // A root given with its separator keeps one.
    EXPECT_EQ(WalkFolder(root + "\\").folders.front().paths.front(), root + "\\a.dll");
    EXPECT_TRUE(IsFolder(root));
    EXPECT_FALSE(IsFolder(root + "\\b.txt"));
    const std::string missing = root + "\\missing";
    // A root that does not exist is reported under the path as given.
    EXPECT_EQ(WalkFolder(missing).unreadable, std::vector<std::string>{missing});
}

// A folder reached again through a link or a junction back up is not entered again: the
// volume and file id name it, whatever the path.
TEST(FolderWalkOnWindows, ALinkBackUpEndsTheWalkWithEachFileOnce) {
    const testing::TempDir dir;
    const std::string root = dir.Path() + "\\dist";
    // Folder "a" holds only a subfolder, so it is neither listed with files nor counted as empty.
    std::filesystem::create_directories(NativePath(root + "\\a\\b"));
    WriteFileReplacing(root + "\\a\\b\\deep.dat", "deep");
    WriteFileReplacing(root + "\\top.txt", "top");
    // Making a link may need a right the account lacks; the second flag asks Windows to allow it
    // without elevation in developer mode. A refusal skips the test.
    if (!::CreateSymbolicLinkW(
            NativePath(root + "\\a\\b\\up").wstring().c_str(), NativePath(root).wstring().c_str(),
            SYMBOLIC_LINK_FLAG_DIRECTORY | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE)) {
        GTEST_SKIP() << "links cannot be made here: error " << ::GetLastError();
    }
    // Both settings must give the same walk, because the link leads to the root, where the walk
    // began.
    for (const bool followLinks : {false, true}) {
        WalkOptions options;
        options.followLinks = followLinks;
        const FolderWalkResult walk = WalkFolder(root, options);
        // A wrong count ends the test here, before the entries are indexed.
        ASSERT_EQ(walk.folders.size(), 2u) << followLinks;
        EXPECT_EQ(walk.folders[0].paths, std::vector<std::string>{root + "\\top.txt"});
        EXPECT_EQ(walk.folders[1].folder, "a\\b");
        EXPECT_EQ(walk.folders[1].paths, std::vector<std::string>{root + "\\a\\b\\deep.dat"});
        // Even with followLinks off, the link is not listed as left out.
        EXPECT_TRUE(walk.linksNotFollowed.empty());
        EXPECT_TRUE(walk.empty.empty());
    }
    // "a\.." leads back to the root, so two spellings name one file.
    EXPECT_TRUE(IsSameFile(root + "\\top.txt", root + "\\a\\..\\top.txt"));
    EXPECT_FALSE(IsSameFile(root + "\\top.txt", root + "\\a\\b\\deep.dat"));
}

} // namespace
} // namespace quarix
