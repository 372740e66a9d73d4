/*
 * Builds small trees of files, folders, links and pipes in a temporary folder, walks them with
 * WalkFolder and compares both the files found and the paths it reports as unreadable, special,
 * not followed or empty. Most trees are rows of a table: a row's maker fills the folder through
 * the fixture's helpers, then one parameterized test walks "dist" and checks each list. Rows hold
 * relative paths, so found paths are cut to below the root, while reported ones are expanded to
 * full paths. Lists are compared whole, so their order counts too.
 */
#include "platform/FolderWalk.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace quarix::testing {
namespace {

namespace fs = std::filesystem;

using Found = std::vector<std::pair<std::string, std::string>>; // path below the root, folder

// Public, so that the tree makers of the table below can use it.
class FolderWalkTest : public ::testing::Test {
public:
    // The walk starts one level below the temporary folder, which leaves room beside it for
    // targets that links of the tree can lead out to. Nothing exists here until a test makes it.
    std::string Root() const { return dir_.File("dist"); }

    // Missing parents are made first, so "dist/a/b/deep.dat" alone gives dist, a and b. The file's
    // text is its own relative path.
    void MakeFile(const std::string& relative) const {
        fs::create_directories(fs::path(dir_.File(relative)).parent_path());
        dir_.Write(relative, relative);
    }
    void MakeFolder(const std::string& relative) const {
        fs::create_directories(dir_.File(relative));
    }
    // The target is stored as given and the system resolves it from the folder that holds the
    // link: "../outside/shared" in dist/linked means outside/shared, not a path above the test's
    // folder. It need not exist, which is how dangling links are made.
    void MakeLink(const std::string& relative, const std::string& target) const {
        fs::create_directories(fs::path(dir_.File(relative)).parent_path());
        fs::create_symlink(target, dir_.File(relative));
    }

    // Flattens the walk's groups into pairs, keeping their order: Root() + "/a/b/deep.dat" in the
    // group "a\b" becomes {"a/b/deep.dat", "a\b"}. Each call also checks what holds for any tree
    // here: no group without files, each path below the root, and a file count that matches.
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
    // The names pin down the order. Case is ignored first, so a.dll precedes A.exe and b.txt;
    // names equal but for case fall back to byte order, Z.txt before z.txt. "_under" comes after
    // "Styles", which holds when letters compare as capitals ('S' is 0x53, '_' is 0x5F) but not as
    // small ones ('s' is 0x73).
    for (const char* name :
         {"dist/b.txt", "dist/A.exe", "dist/a.dll", "dist/z.txt", "dist/Z.txt",
          "dist/platforms/qwindows.dll", "dist/Styles/s.dll", "dist/a/b/c/deep file.dat",
          "dist/a/b/c/\xc3\xa9t\xc3\xa9.qm", "dist/_under/u.dat"}) {
        MakeFile(name);
    }
    MakeFolder("dist/empty");
    MakeFolder("dist/emptier/inner");

    const FolderWalkResult walk = WalkFolder(Root());

    // Paths keep the system's "/", while the folder of a group is written with "\". The folders a
    // and a/b hold no files themselves and so have no group.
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
    // The trailing separator must not be doubled in the paths.
    EXPECT_EQ(WalkFolder(Root() + "/").folders.front().paths.front(), Root() + "/a.dll");
}

// A tree made in the test's folder, walked from "dist", and what the walk finds and
// tells; the told paths are below the test's folder.
struct WalkCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // and underscores.
    const char* name;
    std::function<void(const FolderWalkTest&)> make;
    bool followLinks;
    // In the walk's order: files of the root, then those of the subfolders.
    Found found;
    std::vector<std::string> unreadable;
    std::vector<std::string> special;
    std::vector<std::string> linksNotFollowed;
    std::vector<std::string> empty;
};

const char* const kMeshFolders[] = {"d1", "d2", "d3", "d4", "d5", "d6", "d7", "d8", "d9"};

// Nine folders, each with one file and a link to every other one.
void MakeMesh(const FolderWalkTest& test) {
    for (const std::string folder : kMeshFolders) {
        test.MakeFile("dist/" + folder + "/f.txt");
        for (const std::string other : kMeshFolders) {
            if (other != folder) {
                // From dist/d1 the target "../d2" is dist/d2. The nine folders get 72 such links.
                // A walk that only avoided folders already on its current path would still enter
                // 986,409 different paths, so each folder has to be remembered for the whole walk.
                test.MakeLink("dist/" + folder + "/to_" + other, "../" + other);
            }
        }
    }
}

// Each file is expected once, under its real folder and never through a "to_" link. This holds
// whether links are followed or not, so both mesh rows share it.
Found MeshRows() {
    Found rows;
    for (const std::string folder : kMeshFolders) {
        rows.emplace_back(folder + "/f.txt", folder);
    }
    return rows;
}

// A link out to a folder that links to itself, back into the tree and to a second
// outside folder; two links of the tree lead to it.
void MakeLinksOut(const FolderWalkTest& test) {
    test.MakeFile("dist/a.txt");
    test.MakeFile("outside/real.txt");
    test.MakeFile("outside/shared/s1.txt");
    test.MakeFile("outside/more/m.txt");
    test.MakeLink("outside/shared/again", "../shared");
    test.MakeLink("outside/shared/back", "../../dist");
    test.MakeLink("outside/shared/more", "../more");
    // A link to a file counts as a file: it is found even when links to folders are not followed.
    test.MakeLink("dist/link.txt", "../outside/real.txt");
    test.MakeLink("dist/linked", "../outside/shared");
    // When links are followed, "linked" sorts first and gets the files; this one leads to a folder
    // already entered and adds nothing, not even a report.
    test.MakeLink("dist/linked2", "../outside/shared");
}

// "loop" and "up" both lead to dist itself, and "alias" leads to its sibling b. The one file must
// appear as a/b/deep.dat, although "alias" sorts before "b": a real path wins over a link.
// "dangling" and "self" resolve to nothing and are told as unreadable.
void MakeLoops(const FolderWalkTest& test) {
    test.MakeFile("dist/a/b/deep.dat");
    test.MakeLink("dist/loop", ".");
    test.MakeLink("dist/a/b/up", "../..");
    test.MakeLink("dist/a/alias", "b");
    test.MakeLink("dist/dangling", "../nowhere");
    test.MakeLink("dist/self", "self");
}

void MakeSpecial(const FolderWalkTest& test) {
    test.MakeFile("dist/a.txt");
    test.MakeFolder("dist/pipes");
    // Opening a pipe that has no writer for reading would block, so the walk has to know it by its
    // type.
    ASSERT_EQ(::mkfifo(test.dir_.File("dist/pipes/fifo").c_str(), 0600), 0);
    test.MakeLink("dist/null", "/dev/null");
    test.MakeLink("dist/status", "/proc/self/status");
    // A link to a folder, unlike the two above: it is told as not followed when links are off, and
    // as special when they are on.
    test.MakeLink("dist/sys", "/sys/class");
}

void MakeEmptyFolders(const FolderWalkTest& test) {
    test.MakeFile("dist/full/x.txt");
    test.MakeFolder("dist/empty");
    test.MakeFolder("dist/emptier/inner/innermost");
    test.MakeFolder("dist/full/hollow");
    test.MakeFolder("dist/lost");
    // The folder holds only this broken link, yet it is not told as empty: the link is told as
    // unreadable instead.
    test.MakeLink("dist/lost/gone", "../../nowhere");
    // Not empty: what it links to is added by its own path.
    test.MakeLink("dist/aliases/to_full", "../full");
}

// After the name, the maker and followLinks, the lists stand in the order found, unreadable,
// special, linksNotFollowed, empty.
const WalkCase kWalkCases[] = {
    {"Mesh", MakeMesh, false, MeshRows(), {}, {}, {}, {}},
    {"MeshFollowingLinks", MakeMesh, true, MeshRows(), {}, {}, {}, {}},
    {"ALinkOutIsNotFollowed",
     MakeLinksOut,
     false,
     {{"a.txt", ""}, {"link.txt", ""}},
     {},
     {},
     {"dist/linked", "dist/linked2"},
     {}},
    {"ALinkOutIsFollowedWhenAskedEnteringEachFolderOnce",
     MakeLinksOut,
     true,
     {{"a.txt", ""},
      {"link.txt", ""},
      {"linked/s1.txt", "linked"},
      {"linked/more/m.txt", "linked\\more"}},
     {},
     {},
     {},
     {}},
    {"LoopsBackUpEnd",
     MakeLoops,
     true,
     {{"a/b/deep.dat", "a\\b"}},
     {"dist/dangling", "dist/self"},
     {},
     {},
     {}},
    {"SpecialFilesAreSkipped",
     MakeSpecial,
     false,
     {{"a.txt", ""}},
     {},
     {"dist/null", "dist/status", "dist/pipes/fifo"},
     {"dist/sys"},
     {}},
    {"TheKernelsFoldersAreSkippedWhenLinksAreFollowed",
     MakeSpecial,
     true,
     {{"a.txt", ""}},
     {},
     {"dist/null", "dist/status", "dist/pipes/fifo", "dist/sys"},
     {},
     {}},
    {"EmptyFoldersAreToldByTheTopOfTheirBranch",
     MakeEmptyFolders,
     false,
     {{"full/x.txt", "full"}},
     {"dist/lost/gone"},
     {},
     {},
     {"dist/emptier", "dist/empty", "dist/full/hollow"}},
    {"AnEmptyWalkedFolderIsToldItself",
     [](const FolderWalkTest& test) { test.MakeFolder("dist/emptier/inner"); },
     false,
     {},
     {},
     {},
     {},
     {"dist"}},
};

// GoogleTest finds this by the argument's type and prints the row's name instead of its raw bytes.
void PrintTo(const WalkCase& c, std::ostream* out) {
    *out << c.name;
}

class FolderWalkCases : public FolderWalkTest, public ::testing::WithParamInterface<WalkCase> {
protected:
    // Reported paths start at the test's folder, so rows write "dist/empty" where a found file has
    // no "dist/" in front.
    std::vector<std::string> InDir(const std::vector<std::string>& relatives) const {
        std::vector<std::string> paths;
        for (const std::string& relative : relatives) {
            paths.push_back(dir_.File(relative));
        }
        return paths;
    }
};

TEST_P(FolderWalkCases, FindsAndTells) {
    const WalkCase& c = GetParam();
    c.make(*this);
    WalkOptions options;
    options.followLinks = c.followLinks;

    const FolderWalkResult walk = WalkFolder(Root(), options);

    EXPECT_EQ(Walked(walk), c.found);
    EXPECT_EQ(walk.unreadable, InDir(c.unreadable));
    EXPECT_EQ(walk.special, InDir(c.special));
    EXPECT_EQ(walk.linksNotFollowed, InDir(c.linksNotFollowed));
    EXPECT_EQ(walk.empty, InDir(c.empty));
}

INSTANTIATE_TEST_SUITE_P(Trees, FolderWalkCases, ::testing::ValuesIn(kWalkCases),
                         [](const ::testing::TestParamInfo<WalkCase>& tested) {
                             // Gives names such as Trees/FolderWalkCases.FindsAndTells/Mesh, so
                             // one tree can be run by a filter.
                             return std::string(tested.param.name);
                         });

TEST_F(FolderWalkTest, SameFileIsTheFileWhateverPathLeadsToIt) {
    MakeFile("dist/a.txt");
    MakeFile("dist/b.txt");
    MakeLink("dist/link", "a.txt");
    // The second path differs in its text and ends in a link, so comparing strings would not do.
    EXPECT_TRUE(IsSameFile(dir_.File("dist/a.txt"), dir_.File("dist/../dist/link")));
    EXPECT_FALSE(IsSameFile(dir_.File("dist/a.txt"), dir_.File("dist/b.txt")));
    EXPECT_FALSE(IsSameFile(dir_.File("dist/a.txt"), dir_.File("dist/missing")));
}

TEST_F(FolderWalkTest, AMissingFolderOrAFileIsUnreadableAndGivesNothing) {
    MakeFile("dist.txt");
    // A root that cannot be walked is reported in the result, not thrown.
    for (const std::string& path : {dir_.File("missing"), dir_.File("dist.txt")}) {
        const FolderWalkResult walk = WalkFolder(path);
        EXPECT_TRUE(walk.folders.empty()) << path;
        EXPECT_EQ(walk.unreadable, std::vector<std::string>{path});
    }
    // By contrast, an existing folder without files gives no groups and is not unreadable.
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

    // With mode 0 its owner can neither list nor empty the folder, so the mode is put back before
    // the checks.
    const FolderWalkResult walk = WalkFolder(Root());
    ::chmod(dir_.File("dist/closed").c_str(), 0700);

    EXPECT_EQ(Walked(walk), (Found{{"a.txt", ""}, {"open/b.txt", "open"}}));
    // The closed folder is told once, by its own path; nothing is said of the file inside.
    EXPECT_EQ(walk.unreadable, std::vector<std::string>{Root() + "/closed"});
}

} // namespace
} // namespace quarix::testing
