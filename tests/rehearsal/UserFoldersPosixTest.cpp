// The user folders of a wine prefix, which wine links to the home folder: a rehearsal
// makes them folders of the prefix. Wine prefixes exist only where wine runs.
#include "rehearsal/UserFolders.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quarix::testing {
namespace {

namespace fs = std::filesystem;

TEST(UserFoldersTest, TheUserFoldersBecomeFoldersOfThePrefixAndTheHomeFolderKeepsItsFiles) {
    TempDir prefix;
    TempDir home;
    home.Write("letter.txt", "mine");
    for (const char* profile : {"me", "Public"}) {
        fs::create_directories(prefix.File(std::string("drive_c/users/") + profile));
        for (const char* folder :
             {"Documents", "Desktop", "Downloads", "Music", "Pictures", "Videos", "Templates"}) {
            fs::create_directory_symlink(
                home.Path(), prefix.File(std::string("drive_c/users/") + profile + "/" + folder));
        }
    }
    EXPECT_TRUE(HasLinksToHome(prefix.Path()));
    EXPECT_EQ(CutLinksToHome(prefix.Path()), "");
    EXPECT_FALSE(HasLinksToHome(prefix.Path()));
    for (const char* profile : {"me", "Public"}) {
        const fs::path documents =
            prefix.File(std::string("drive_c/users/") + profile + "/Documents");
        EXPECT_TRUE(fs::is_directory(fs::symlink_status(documents))) << documents;
        EXPECT_TRUE(fs::is_empty(documents));
    }
    EXPECT_EQ(ReadBytes(home.File("letter.txt")), "mine");
}

// A profile that is itself a link cannot be cut into folders of the prefix: the prefix
// is refused rather than taken as clean.
TEST(UserFoldersTest, AProfileThatIsALinkOutOfThePrefixIsRefused) {
    TempDir prefix;
    TempDir home;
    fs::create_directories(prefix.File("drive_c/users"));
    fs::create_directory_symlink(home.Path(), prefix.File("drive_c/users/me"));
    EXPECT_TRUE(HasLinksToHome(prefix.Path()));
    EXPECT_NE(CutLinksToHome(prefix.Path()), "");
    EXPECT_TRUE(fs::is_empty(home.Path()));
}

} // namespace
} // namespace quarix::testing
