#include "model/AddFolder.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace quarix::testing {
namespace {

namespace fs = std::filesystem;

class AddFolderTest : public ::testing::Test {
protected:
    void MakeFiles(const std::vector<std::string>& relatives) const {
        for (const std::string& relative : relatives) {
            fs::create_directories(fs::path(dir_.File(relative)).parent_path());
            dir_.Write(relative, relative);
        }
    }

    // Each row as "path below the temporary folder|folder|shortcut|uninstall", the path
    // with "/" where Windows joins names with "\".
    std::vector<std::string> Rows(const FileEntries& files) const {
        std::vector<std::string> rows;
        for (const FileEntry& file : files) {
            std::string path = file.path.substr(dir_.Path().size() + 1);
            std::replace(path.begin(), path.end(), '\\', '/');
            rows.push_back(path + "|" + file.folder + "|" + file.shortcut + "|" + file.uninstall);
        }
        return rows;
    }

    TempDir dir_;
};

TEST_F(AddFolderTest, AddsTheContentsWithDefaultFlagsAndFoldersBelowTheDestination) {
    MakeFiles({"dist/app.exe", "dist/Qt6Core.dll", "dist/app.ini", "dist/platforms/qwindows.dll",
               "dist/translations/de/app.qm"});
    FileEntries files{FileEntry{"/kept.txt", "no", "no"}};

    const AddFolderResult result = AddFolderToList(files, dir_.File("dist"));

    EXPECT_EQ(result.added, 5u);
    EXPECT_TRUE(result.unreadableFolders.empty());
    EXPECT_TRUE(result.refusedFolders.empty());
    EXPECT_EQ(files.front(), (FileEntry{"/kept.txt", "no", "no"}));
    files.erase(files.begin());
    EXPECT_EQ(Rows(files), (std::vector<std::string>{
                               "dist/app.exe||yes|yes",
                               "dist/app.ini||no|no",
                               "dist/Qt6Core.dll||no|yes",
                               "dist/platforms/qwindows.dll|platforms|no|yes",
                               "dist/translations/de/app.qm|translations\\de|no|yes",
                           }));

    FileEntries below;
    AddFolderToList(below, dir_.File("dist/translations"), "share\\lang");
    EXPECT_EQ(Rows(below),
              std::vector<std::string>{"dist/translations/de/app.qm|share\\lang\\de|no|yes"});
    FileEntries into;
    AddFolderToList(into, dir_.File("dist/platforms"), "plugins");
    EXPECT_EQ(Rows(into), std::vector<std::string>{"dist/platforms/qwindows.dll|plugins|no|yes"});
}

TEST_F(AddFolderTest, FoldersWindowsCannotNameAreLeftOutAndReportedOnce) {
    try {
        MakeFiles({"dist/a.txt", "dist/aux/x.dat", "dist/aux/deeper/y.dat", "dist/ok/what?/z.dat",
                   "dist/ok/fine.dat", "dist/trail./t.dat", "dist/zz/b.dat"});
    } catch (const fs::filesystem_error&) {
        GTEST_SKIP() << "such folders exist only where Windows does not make the names";
    }
    FileEntries files;

    const AddFolderResult result = AddFolderToList(files, dir_.File("dist"));

    EXPECT_EQ(Rows(files),
              (std::vector<std::string>{"dist/a.txt||yes|yes", "dist/ok/fine.dat|ok|no|yes",
                                        "dist/zz/b.dat|zz|no|yes"}));
    EXPECT_EQ(result.added, 3u);
    ASSERT_EQ(result.refusedFolders.size(), 3u);
    EXPECT_EQ(result.refusedFolders[0].path, dir_.File("dist/aux"));
    EXPECT_EQ(result.refusedFolders[0].refusal,
              "The folder name \"aux\" is reserved by Windows for a device.");
    EXPECT_EQ(result.refusedFolders[1].path, dir_.File("dist/ok/what?"));
    EXPECT_EQ(result.refusedFolders[2].path, dir_.File("dist/trail."));
}

TEST_F(AddFolderTest, EmptyAndMissingFoldersAddNothing) {
    fs::create_directories(dir_.File("dist/empty/inner"));
    FileEntries files;
    const AddFolderResult empty = AddFolderToList(files, dir_.File("dist"));
    EXPECT_EQ(empty.added, 0u);
    EXPECT_TRUE(empty.unreadableFolders.empty());

    const AddFolderResult missing = AddFolderToList(files, dir_.File("gone"));
    EXPECT_EQ(missing.added, 0u);
    EXPECT_EQ(missing.unreadableFolders, std::vector<std::string>{dir_.File("gone")});
    EXPECT_TRUE(files.empty());
}

} // namespace
} // namespace quarix::testing
