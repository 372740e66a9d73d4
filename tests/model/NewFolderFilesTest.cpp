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

// What Add folder recorded of each folder: the names it held then.
AddedFolders RecordOf(const std::vector<std::string>& paths) {
    AddedFolders record;
    for (const std::string& path : paths) {
        RecordFile(record, path);
    }
    return record;
}

TEST_F(NewFolderFilesTest, FindsTheFilesEachRecordedFolderDidNotHoldAndAddsThemToTheRowsFolder) {
    Make({"dist/app.exe", "dist/left-out.pdb", "dist/removed.txt", "dist/sub/deeper.dll",
          "dist/setup.nsi", "dist/platforms/qwindows.dll", "docs/a.html", "docs/b.html"});
    // dist and dist/platforms were added whole; docs/a.html was added on its own.
    const AddedFolders record = RecordOf({dir_.File("dist/app.exe"), dir_.File("dist/left-out.pdb"),
                                          dir_.File("dist/removed.txt"), dir_.File("dist/gone.dll"),
                                          dir_.File("dist/platforms/qwindows.dll")});
    FileEntries files{Row("dist/app.exe", ""), Row("dist/gone.dll", ""),
                      Row("dist/platforms/qwindows.dll", "platforms"), Row("docs/a.html", "help")};
    // Nothing is new until the folders change.
    EXPECT_TRUE(FindNewFolderFiles(files, record, {}, {dir_.File("dist/setup.nsi")}).empty());

    Make({"dist/new.dll", "dist/sub/newer.dll", "dist/platforms/qnew.dll", "docs/c.html"});
    const std::vector<FolderWithNewFiles> found =
        FindNewFolderFiles(files, record, {}, {dir_.File("dist/setup.nsi")});
    // Files left out when the folder was added, or whose rows were removed, stay out; a
    // subfolder's files are not the folder's; the project's own script is never new; a
    // folder without a record (docs) cannot tell new files from ones left out.
    ASSERT_EQ(found.size(), 2u);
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
    EXPECT_TRUE(FindNewFolderFiles(files, record, {}, {dir_.File("dist/setup.nsi")}).empty());

    // Once recorded, a new file's row removed again stays out.
    AddedFolders joined = record;
    MakeChange(joined, JoinChange(joined, RecordOfNewFiles(found)));
    files.resize(4);
    EXPECT_TRUE(FindNewFolderFiles(files, joined, {}, {dir_.File("dist/setup.nsi")}).empty());
}

TEST_F(NewFolderFilesTest, ReadsRelativeFoldersFromTheScriptsFolderAndComparesNamesAsWindows) {
    Make({"project/dist/App.exe", "project/dist/b.txt", "project/dist/Kept.ini"});
    // "app.EXE" is the file App.exe to Windows, "kept.INI" the recorded Kept.ini; the
    // folder is read from project/.
    const FileEntries files{FileEntry{"dist/app.EXE"}};
    const std::vector<FolderWithNewFiles> found = FindNewFolderFiles(
        files, RecordOf({"dist/app.EXE", "dist/kept.INI"}), dir_.File("project"), {});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].newFiles, std::vector<std::string>{"dist/b.txt"});
    // An unreadable folder has nothing new to tell: its rows' own check names them.
    EXPECT_TRUE(FindNewFolderFiles({FileEntry{"nowhere/a.txt"}}, RecordOf({"nowhere/a.txt"}),
                                   dir_.Path(), {})
                    .empty());
}

// A folder without a record starts one with what it holds now, unlisted files included.
TEST_F(NewFolderFilesTest, StartsTheRecordOfFoldersWithoutOne) {
    Make({"dist/app.exe", "dist/other.txt", "docs/a.html"});
    const FileEntries files{Row("dist/app.exe", ""), Row("docs/a.html", "help")};
    std::vector<UnrecordedFolder> unrecorded;
    const AddedFolders started =
        RecordUnrecordedFolders(files, RecordOf({dir_.File("docs/a.html")}), {}, unrecorded);
    ASSERT_EQ(unrecorded.size(), 1u);
    EXPECT_EQ(unrecorded[0].folder, dir_.File("dist"));
    EXPECT_EQ(unrecorded[0].unlisted, 1u);
    EXPECT_EQ(started, RecordOf({dir_.File("dist/app.exe"), dir_.File("dist/other.txt")}));
    EXPECT_TRUE(FindNewFolderFiles(files, started, {}, {}).empty());
}

TEST(AddedFoldersTest, AChangeIsMadeAndTakenBackExactly) {
    AddedFolders record = RecordOf({"/d/a.exe", "/e/x.txt"});
    const AddedFolders before = record;
    const AddedFoldersChange change =
        JoinChange(record, RecordOf({"/d/b.dll", "/f/y.txt", "/e/x.txt"}));
    // /e knows x.txt already: the change leaves it alone.
    ASSERT_EQ(change.folders.size(), 2u);
    MakeChange(record, change);
    EXPECT_EQ(record, RecordOf({"/d/a.exe", "/d/b.dll", "/e/x.txt", "/f/y.txt"}));
    TakeBackChange(record, change);
    EXPECT_EQ(record, before);
    EXPECT_EQ(SourceFolderOf("/x.txt"), std::string_view());
    EXPECT_EQ(SourceFolderOf("x.txt"), std::nullopt);
    EXPECT_EQ(SourceFolderOf("C:\\dist\\a.exe"), std::string_view("C:\\dist"));
}

} // namespace
} // namespace quarix::testing
