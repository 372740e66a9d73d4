#include "platform/FolderWalk.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace quarix::testing {
namespace {

namespace fs = std::filesystem;

using Found = std::vector<std::pair<std::string, std::string>>; // path below the root, folder

class FolderWalkTest : public ::testing::Test {
protected:
    std::string Root() const { return dir_.File("dist"); }

    void MakeFile(const std::string& relative) const {
        fs::create_directories(fs::path(dir_.File(relative)).parent_path());
        dir_.Write(relative, relative);
    }
    void MakeFolder(const std::string& relative) const {
        fs::create_directories(dir_.File(relative));
    }
    void MakeLink(const std::string& relative, const std::string& target) const {
        fs::create_directories(fs::path(dir_.File(relative)).parent_path());
        fs::create_symlink(target, dir_.File(relative));
    }

    Found Walked(const FolderWalkResult& walk) const {
        Found found;
        for (const WalkedFolder& folder : walk.folders) {
            EXPECT_FALSE(folder.paths.empty()) << folder.folder;
            for (const std::string& path : folder.paths) {
                EXPECT_TRUE(path.starts_with(Root() + "/")) << path;
                found.emplace_back(path.substr(Root().size() + 1), folder.folder);
            }
        }
        EXPECT_EQ(found.size(), walk.FileCount());
        return found;
    }

    TempDir dir_;
};

TEST_F(FolderWalkTest, FilesFirstThenSubfoldersEachSortedByName) {
    for (const char* name :
         {"dist/b.txt", "dist/A.exe", "dist/a.dll", "dist/z.txt", "dist/Z.txt",
          "dist/platforms/qwindows.dll", "dist/Styles/s.dll", "dist/a/b/c/deep file.dat",
          "dist/a/b/c/\xc3\xa9t\xc3\xa9.qm", "dist/_under/u.dat"}) {
        MakeFile(name);
    }
    MakeFolder("dist/empty");
    MakeFolder("dist/emptier/inner");

    const FolderWalkResult walk = WalkFolder(Root());

    EXPECT_EQ(Walked(walk), (Found{{"a.dll", ""},
                                   {"A.exe", ""},
                                   {"b.txt", ""},
                                   {"Z.txt", ""},
                                   {"z.txt", ""},
                                   {"a/b/c/deep file.dat", "a\\b\\c"},
                                   {"a/b/c/\xc3\xa9t\xc3\xa9.qm", "a\\b\\c"},
                                   {"platforms/qwindows.dll", "platforms"},
                                   {"Styles/s.dll", "Styles"},
                                   {"_under/u.dat", "_under"}}));
    EXPECT_EQ(walk.unreadable, std::vector<std::string>{});
    // The same order on every run, and a root given with a trailing separator.
    EXPECT_EQ(Walked(WalkFolder(Root())), Walked(walk));
    EXPECT_EQ(WalkFolder(Root() + "/").folders.front().paths.front(), Root() + "/a.dll");
}

TEST_F(FolderWalkTest, LinksAreFollowedButNotAroundALoopAndDanglingOnesAreReported) {
    MakeFile("outside/real.txt");
    MakeFile("outside/shared/s1.txt");
    MakeFile("dist/a/b/deep.dat");
    MakeLink("dist/link.txt", "../outside/real.txt");
    MakeLink("dist/linked", "../outside/shared");
    MakeLink("dist/loop", ".");
    MakeLink("dist/a/b/up", "../..");
    MakeLink("dist/dangling", "../nowhere");
    MakeLink("dist/self", "self");

    const FolderWalkResult walk = WalkFolder(Root());

    EXPECT_EQ(Walked(walk),
              (Found{{"link.txt", ""}, {"a/b/deep.dat", "a\\b"}, {"linked/s1.txt", "linked"}}));
    EXPECT_EQ(walk.unreadable, (std::vector<std::string>{Root() + "/dangling", Root() + "/self"}));
}

TEST_F(FolderWalkTest, AMissingFolderOrAFileIsUnreadableAndGivesNothing) {
    MakeFile("dist.txt");
    for (const std::string& path : {dir_.File("missing"), dir_.File("dist.txt")}) {
        const FolderWalkResult walk = WalkFolder(path);
        EXPECT_TRUE(walk.folders.empty()) << path;
        EXPECT_EQ(walk.unreadable, std::vector<std::string>{path});
    }
    MakeFolder("dist");
    const FolderWalkResult empty = WalkFolder(Root());
    EXPECT_TRUE(empty.folders.empty());
    EXPECT_TRUE(empty.unreadable.empty());
    EXPECT_TRUE(IsFolder(Root()));
    EXPECT_FALSE(IsFolder(dir_.File("dist.txt")));
    EXPECT_FALSE(IsFolder(dir_.File("missing")));
}

// Only where folder modes bind: the test run as root reads every folder.
TEST_F(FolderWalkTest, AFolderThatCannotBeListedIsReportedAndTheRestWalked) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads every folder";
    }
    MakeFile("dist/a.txt");
    MakeFile("dist/closed/secret.txt");
    MakeFile("dist/open/b.txt");
    ::chmod(dir_.File("dist/closed").c_str(), 0);

    const FolderWalkResult walk = WalkFolder(Root());
    ::chmod(dir_.File("dist/closed").c_str(), 0700);

    EXPECT_EQ(Walked(walk), (Found{{"a.txt", ""}, {"open/b.txt", "open"}}));
    EXPECT_EQ(walk.unreadable, std::vector<std::string>{Root() + "/closed"});
}

} // namespace
} // namespace quarix::testing
