// Rehearsals with a stand-in for wine, written as a shell script: the template's life in
// the cache folder, and an installer that this system cannot start.
#include "rehearsal/Rehearsal.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quarix::testing {
namespace {

namespace fs = std::filesystem;

// "wineboot" makes what a booted prefix holds, with Documents linked to a home folder
// as wine links it (a folder of the test's own, never the real home); "cmd" does nothing; every
// other program is 32-bit and cannot start.
constexpr const char* kFakeWine = R"(#!/bin/sh
case "$1" in
  wineboot)
    mkdir -p "$WINEPREFIX/drive_c/windows/system32" "$WINEPREFIX/drive_c/users/me" "$WINEPREFIX/dosdevices"
    ln -s "$FAKE_HOME" "$WINEPREFIX/drive_c/users/me/Documents"
    echo 'WINE REGISTRY Version 2' > "$WINEPREFIX/system.reg"
    echo 'WINE REGISTRY Version 2' > "$WINEPREFIX/user.reg"
    echo boot >> "$BOOT_LOG"
    exit 0;;
  cmd) exit 0;;
  --version) cat "$WINE_VERSION_FILE"; exit 0;;
esac
echo "wine: could not exec the wine loader: Exec format error" >&2
exit 1
)";

class FakeWineTest : public ::testing::Test {
protected:
    void SetUp() override {
        wine_ = tools_.WriteProgram("wine", kFakeWine);
        tools_.WriteProgram("wineserver", "#!/bin/sh\nexit 0\n");
        ::setenv("BOOT_LOG", tools_.File("boots").c_str(), 1);
        fs::create_directories(tools_.File("home"));
        ::setenv("FAKE_HOME", tools_.File("home").c_str(), 1);
        ::setenv("WINE_VERSION_FILE", tools_.Write("version", "wine-8.0\n").c_str(), 1);
    }

    RehearsalReport Rehearse() {
        RehearsalOptions options;
        options.installer = tools_.Write("setup.exe", "MZ");
        options.wine = wine_;
        options.cacheFolder = cache_.Path();
        options.workFolder = work_.Path();
        return quarix::Rehearse(options);
    }

    size_t Boots() const {
        const std::string log = ReadBytes(tools_.File("boots"));
        return static_cast<size_t>(std::count(log.begin(), log.end(), '\n'));
    }

    TempDir tools_;
    TempDir cache_;
    TempDir work_;
    std::string wine_;
};

TEST_F(FakeWineTest, A32BitInstallerThatCannotStartNamesTheCauseAndTheWayOut) {
    const RehearsalReport report = Rehearse();
    EXPECT_EQ(report.end, RehearsalEnd::Cannot32Bit);
    EXPECT_NE(report.endText.find("cannot start 32-bit programs"), std::string::npos)
        << report.endText;
    EXPECT_NE(report.endText.find("\"Installer Architecture\""), std::string::npos);
    EXPECT_NE(report.endText.find("32-bit support"), std::string::npos);
    EXPECT_FALSE(report.Clean());
    EXPECT_TRUE(fs::is_empty(work_.Path())); // the copy is gone
}

TEST_F(FakeWineTest, TheTemplateIsBootedOnceAndAgainWhenItLooksBrokenOrAnotherWineMadeIt) {
    const std::string templatePath = cache_.File("wine-template-win64");
    EXPECT_TRUE(Rehearse().templateBooted);
    // Booted, and its link to the home folder cut before anything ran in it.
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(templatePath + "/drive_c/users/me/Documents")));
    EXPECT_FALSE(Rehearse().templateBooted);
    EXPECT_EQ(Boots(), 1u);

    fs::remove(templatePath + "/user.reg"); // a template cut short
    EXPECT_TRUE(Rehearse().templateBooted);
    EXPECT_EQ(Boots(), 2u);
    fs::remove(templatePath + "/drive_c/users/me/Documents");
    fs::create_directory_symlink(cache_.Path(), templatePath + "/drive_c/users/me/Documents");
    EXPECT_TRUE(Rehearse().templateBooted); // a link to a home folder again
    EXPECT_EQ(Boots(), 3u);
    tools_.Write("version", "wine-9.0\n"); // wine was upgraded since
    EXPECT_TRUE(Rehearse().templateBooted);
    EXPECT_FALSE(Rehearse().templateBooted);
    EXPECT_EQ(Boots(), 4u);
}

TEST_F(FakeWineTest, WithoutWineNothingIsMade) {
    wine_ = tools_.File("no-wine-here");
    const RehearsalReport report = Rehearse();
    EXPECT_EQ(report.end, RehearsalEnd::WineMissing);
    EXPECT_TRUE(fs::is_empty(cache_.Path()));
    EXPECT_TRUE(fs::is_empty(work_.Path()));
}

} // namespace
} // namespace quarix::testing
