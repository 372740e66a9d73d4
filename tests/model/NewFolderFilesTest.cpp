#include "model/NewFolderFiles.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quarix::testing {
namespace {

namespace fs = std::filesystem;

class NewFolderFilesTest : public ::testing::Test {
protected:
    void Make(const std::vector<std::string>& relatives) const {
        for (const std::string& relative : relatives) {
            fs::create_directories(fs::path(dir_.File(relative)).parent_path());
            dir_.Write(relative, "x");
        }
    }
    FileEntry Row(const std::string& relative, const std::string& folder) const {
        FileEntry entry = NewFileEntry(dir_.File(relative));
        entry.folder = folder;
        return entry;
    }

    TempDir dir_;
};

TEST_F(NewFolderFilesTest, FindsEachFoldersUnlistedFilesAndAddsThemToTheRowsFolder) {
    Make({"dist/app.exe", "dist/new.dll", "dist/sub/deeper.dll", "dist/setup.nsi",
          "dist/platforms/qwindows.dll", "dist/platforms/qnew.dll", "docs/a.html"});
    FileEntries files{Row("dist/app.exe", ""), Row("dist/gone.dll", ""),
                      Row("dist/platforms/qwindows.dll", "platforms"), Row("docs/a.html", "help")};
    const std::vector<FolderWithNewFiles> found =
        FindNewFolderFiles(files, {}, {dir_.File("dist/setup.nsi")});

    ASSERT_EQ(found.size(), 2u);
    // A subfolder's files are not the folder's; the project's own script never is new.
    EXPECT_EQ(found[0].folder, dir_.File("dist"));
    EXPECT_EQ(found[0].firstRow, 0u);
    EXPECT_EQ(found[0].newFiles, std::vector<std::string>{dir_.File("dist/new.dll")});
    EXPECT_EQ(found[1].firstRow, 2u);
    EXPECT_EQ(found[1].newFiles, std::vector<std::string>{dir_.File("dist/platforms/qnew.dll")});

    EXPECT_EQ(AddNewFolderFiles(files, found), 2u);
    ASSERT_EQ(files.size(), 6u);
    EXPECT_EQ(files[4].path, dir_.File("dist/new.dll"));
    EXPECT_EQ(files[4].folder, "");
    EXPECT_EQ(files[5].path, dir_.File("dist/platforms/qnew.dll"));
    EXPECT_EQ(files[5].folder, "platforms");
    EXPECT_TRUE(FindNewFolderFiles(files, {}, {dir_.File("dist/setup.nsi")}).empty());
}

TEST_F(NewFolderFilesTest, ReadsRelativeFoldersFromTheScriptsFolderAndComparesNamesAsWindows) {
    Make({"project/dist/App.exe", "project/dist/b.txt"});
    // "app.EXE" is the file App.exe to Windows; the folder is read from project/.
    const FileEntries files{FileEntry{"dist/app.EXE"}};
    const std::vector<FolderWithNewFiles> found =
        FindNewFolderFiles(files, dir_.File("project"), {});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].newFiles, std::vector<std::string>{"dist/b.txt"});
    // An unreadable folder has nothing new to tell: its rows' own check names them.
    EXPECT_TRUE(FindNewFolderFiles({FileEntry{"nowhere/a.txt"}}, dir_.Path(), {}).empty());
}

} // namespace
} // namespace quarix::testing
