#include "model/NewFolderFiles.h"
#include "model/AddFolder.h"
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

// The project's own installer named in another letter case (as Windows, and a disk that
// ignores case, find it) is still the project's own, never a new file.
TEST_F(NewFolderFilesTest, TheProjectsOwnInstallerInAnotherLetterCaseIsNotNew) {
    Make({"dist/app.exe"});
    const AddedFolders record = RecordOf({dir_.File("dist/app.exe")});
    const FileEntries files{Row("dist/app.exe", "")};
    Make({"dist/Setup.exe"});
    fs::create_directories(dir_.File("named"));
    std::error_code linkError;
    fs::create_symlink(dir_.File("dist/Setup.exe"), dir_.File("named/SETUP.EXE"), linkError);
    if (linkError) {
        GTEST_SKIP() << "this system makes no symbolic links: " << linkError.message();
    }
    EXPECT_TRUE(FindNewFolderFiles(files, record, {}, {dir_.File("named/SETUP.EXE")}).empty());
}

// A tree added by Add folder to "App", its rows changed, then a release: each new file
// joins the rows of the nearest folder above it that has rows, below them as the tree
// goes; the files of the rows removed stay left out.
TEST_F(NewFolderFilesTest, ANewFileOfATreeJoinsTheNearestRowsAboveItAsTheTreeGoes) {
    struct Case {
        const char* name;
        std::vector<std::string> removed; // rows removed after the add
        std::string platformsFolder;      // where the platforms rows were moved to
        // The new files as added: path below dist, then destination.
        std::vector<std::pair<std::string, std::string>> added;
    };
    const std::vector<Case> cases{
        {"as added",
         {"debug.pdb", "gone/a.txt"},
         "App\\platforms",
         {{"new.dll", "App"},
          {"tls/x.dll", "App\\tls"},
          {"gone/b.txt", "App\\gone"},
          {"tools/z.txt", "App\\tools"},
          {"platforms/sub/y.dll", "App\\platforms\\sub"}}},
        {"the subfolder's rows moved",
         {"debug.pdb", "gone/a.txt"},
         "plugins",
         {{"new.dll", "App"},
          {"tls/x.dll", "App\\tls"},
          {"gone/b.txt", "App\\gone"},
          {"tools/z.txt", "App\\tools"},
          {"platforms/sub/y.dll", "plugins\\sub"}}},
        // Where the tree went is read from the rows left below it.
        {"the folder's own rows gone",
         {"app.exe", "debug.pdb", "gone/a.txt"},
         "App\\platforms",
         {{"new.dll", "App"},
          {"tls/x.dll", "App\\tls"},
          {"gone/b.txt", "App\\gone"},
          {"tools/z.txt", "App\\tools"},
          {"platforms/sub/y.dll", "App\\platforms\\sub"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDir dir;
        const auto make = [&](const std::vector<std::string>& relatives) {
            for (const std::string& relative : relatives) {
                fs::create_directories(fs::path(dir.File("dist/" + relative)).parent_path());
                dir.Write("dist/" + relative, "x");
            }
        };
        make({"app.exe", "debug.pdb", "platforms/q.dll", "gone/a.txt", "tools/bin/t.exe"});
        FileEntries files;
        AddedFolders record;
        AddFolderOptions options;
        options.destination = "App";
        options.record = &record;
        AddFolderToList(files, dir.File("dist"), options);
        ASSERT_EQ(files.size(), 5u);
        std::erase_if(files, [&](const FileEntry& file) {
            return std::any_of(c.removed.begin(), c.removed.end(), [&](const std::string& gone) {
                return NativeSeparators(file.path) == NativeSeparators(dir.File("dist/" + gone));
            });
        });
        for (FileEntry& file : files) {
            if (file.folder == "App\\platforms") {
                file.folder = c.platformsFolder;
            }
        }
        EXPECT_TRUE(FindNewFolderFiles(files, record, {}, {}).empty());

        make({"new.dll", "tls/x.dll", "gone/b.txt", "tools/z.txt", "platforms/sub/y.dll"});
        const std::vector<FolderWithNewFiles> found = FindNewFolderFiles(files, record, {}, {});
        FileEntries added;
        EXPECT_EQ(AddNewFolderFiles(added, found), c.added.size());
        std::vector<std::pair<std::string, std::string>> expected;
        for (const auto& [relative, destination] : c.added) {
            expected.emplace_back(NativeSeparators(dir.File("dist/" + relative)), destination);
        }
        std::vector<std::pair<std::string, std::string>> actual;
        for (const FileEntry& file : added) {
            actual.emplace_back(NativeSeparators(file.path), file.folder);
        }
        std::sort(expected.begin(), expected.end());
        std::sort(actual.begin(), actual.end());
        EXPECT_EQ(actual, expected);

        // Added and known, nothing is new; a new file's row removed again stays out.
        files.insert(files.end(), added.begin(), added.end());
        MakeChange(record, JoinChange(record, RecordOfNewFiles(found)));
        EXPECT_TRUE(FindNewFolderFiles(files, record, {}, {}).empty());
        files.pop_back();
        EXPECT_TRUE(FindNewFolderFiles(files, record, {}, {}).empty());
    }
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
