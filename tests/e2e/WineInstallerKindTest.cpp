// Installers for all users, for the current user, and asking, under wine: where their
// files, links and Add/Remove entry go, and that the uninstaller takes all of it away
// again and nothing of the other kind.
#include "model/FileEntry.h"
#include "model/Project.h"
#include "model/SetupLabels.h"
#include "platform/WineRunner.h"
#include "tests/e2e/InstallerBuild.h"
#include "tests/e2e/RegistryFile.h"
#include "tests/e2e/WinePrefixTest.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

namespace quarix::testing {
namespace {

namespace fs = std::filesystem;

// Looked up in both hives, because the hive that holds the key tells the kind of install.
// HKCU\Software is not split by bitness, so the 32-bit per-user test finds its entry under this
// same path.
constexpr const char* kUninstallKey =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Demo";
constexpr const char* kAllUsersPrograms =
    "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs";

// Each test builds an installer with Installer(), runs it silently in its own copy of the wine
// prefix, checks files, links and registry, then uninstalls and checks again. The helpers take
// Windows paths and look them up in the prefix's drive_c.
class WineInstallerKindTest : public WinePrefixTest {
protected:
    void SetUp() override {
        WinePrefixTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function. Without this
        // check the loop below would look for a prefix that was never made, and directory_iterator
        // would throw.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        for (const auto& entry : fs::directory_iterator(work_.File("prefix") + "/drive_c/users")) {
            if (entry.is_directory() && entry.path().filename() != "Public") {
                user_ = entry.path().filename().string();
            }
        }
        // With an empty name every profile path would point nowhere, and the checks that something
        // is absent would pass without testing anything.
        ASSERT_NE(user_, "");
    }

    // "Demo" with a main program in a folder and a readme, a link to each, the
    // main program also on the desktop, installed for `installFor`.
    std::string Installer(std::string_view installFor, std::string_view architecture) {
        Project project = DemoRelease();
        project.setup.Write(kInstallForLabel, installFor);
        project.setup.Write(kArchitectureLabel, architecture);
        project.setup.Write(kMainProgramLabel, "bin\\demo.exe");
        project.setup.Write(kDesktopShortcutLabel, "yes");
        // Each file holds its own name as content. The folder is made first because ofstream does
        // not create missing folders.
        for (const std::string name : {"dist/demo.exe", "dist/readme.txt"}) {
            fs::create_directories(fs::path(work_.File(name)).parent_path());
            std::ofstream(work_.File(name), std::ios::binary) << name;
        }
        // The last field is the folder below the install folder: "bin" puts demo.exe at
        // bin\demo.exe, which has to match the main program label above.
        project.files = {FileEntry{work_.File("dist/demo.exe"), "yes", "yes", "bin"},
                         FileEntry{work_.File("dist/readme.txt"), "yes", "yes", ""}};
        return BuildInstaller(project, work_.File("build"), "demo.nsi", session_);
    }

    std::string Profile(const std::string& below) const {
        return "C:\\users\\" + user_ + "\\" + below;
    }
    // A missing folder gives an empty set, so it shows up as a failed comparison and not as an
    // exception.
    std::set<std::string> Names(const std::string& windowsFolder) const {
        return NamesIn(prefix_->UnixPath(windowsFolder));
    }
    bool Exists(const std::string& windowsPath) const {
        return fs::exists(prefix_->UnixPath(windowsPath));
    }
    std::string UserPrograms() const {
        return Profile("AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs");
    }

    std::string user_;
};

TEST_F(WineInstallerKindTest, CurrentUserInstallStaysInTheUsersProfileAndLeavesNothing) {
    const std::string installer = Installer(kCurrentUserValue, k32BitValue);
    ASSERT_NE(installer, "");
    // No target folder is passed, so this also checks the default folder the installer picks for a
    // current user.
    const RunResult install = Install(installer);
    ASSERT_EQ(install.exitCode, 0) << install.output;

    const std::string folder = Profile("AppData\\Local\\Programs\\Demo");
    EXPECT_EQ(Names(folder), (std::set<std::string>{"Uninstall.exe", "bin", "readme.txt"}));
    EXPECT_EQ(Names(folder + "\\bin"), std::set<std::string>{"demo.exe"});
    EXPECT_TRUE(prefix_->CurrentUser().HasKey(kUninstallKey));
    EXPECT_FALSE(prefix_->LocalMachine().HasKey(kUninstallKey));
    // A missing value is compared as empty text, so the check fails without reading an empty
    // optional.
    const std::optional<RegistryValue> icon =
        prefix_->CurrentUser().Value(kUninstallKey, "DisplayIcon");
    EXPECT_EQ(icon ? icon->text : "", folder + "\\bin\\demo.exe");
    // The main program's link is named after the application.
    EXPECT_EQ(Names(UserPrograms() + "\\Demo"),
              (std::set<std::string>{"Demo.lnk", "Uninstall Demo.lnk", "readme.txt.lnk"}));
    EXPECT_TRUE(Exists(Profile("Desktop\\Demo.lnk")));
    EXPECT_FALSE(Exists(std::string(kAllUsersPrograms) + "\\Demo"));

    // Run() returns once the prefix's wine processes have ended. That matters here because an NSIS
    // uninstaller carries on from a temporary copy of itself, and the checks below need its
    // deletions done.
    const RunResult uninstall = Uninstall(folder);
    ASSERT_EQ(uninstall.exitCode, 0) << uninstall.output;
    EXPECT_FALSE(Exists(folder));
    EXPECT_FALSE(Exists(UserPrograms() + "\\Demo"));
    EXPECT_FALSE(Exists(Profile("Desktop\\Demo.lnk")));
    EXPECT_FALSE(prefix_->CurrentUser().HasKey(kUninstallKey));
    // The key above the product's own must be gone too, not just its Demo subkey.
    EXPECT_FALSE(prefix_->CurrentUser().HasKey("Software\\Example Soft"));
}

// Asking, a silent install takes all users for an administrator, and the uninstaller
// finds out from the installation which it was. The 64-bit entry lands in the 64-bit view.
TEST_F(WineInstallerKindTest, AllUsersInstallLinksForAllUsersAndLeavesNothing) {
    // Both rounds share one prefix, so the second relies on the first having removed everything.
    for (const std::string_view installFor : {kAllUsersValue, kAskValue}) {
        SCOPED_TRACE(installFor);
        const std::string installer = Installer(installFor, k64BitValue);
        ASSERT_NE(installer, "");
        const RunResult install = Install(installer, "C:\\Demo");
        ASSERT_EQ(install.exitCode, 0) << install.output;

        EXPECT_TRUE(prefix_->LocalMachine().HasKey(kUninstallKey));
        // A 32-bit installer's machine-wide entry would land under Wow6432Node, so its absence
        // shows that the 64-bit view was used.
        EXPECT_FALSE(prefix_->LocalMachine().HasKey(
            "Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Demo"));
        EXPECT_FALSE(prefix_->CurrentUser().HasKey(kUninstallKey));
        EXPECT_EQ(Names(std::string(kAllUsersPrograms) + "\\Demo"),
                  (std::set<std::string>{"Demo.lnk", "Uninstall Demo.lnk", "readme.txt.lnk"}));
        EXPECT_TRUE(Exists("C:\\users\\Public\\Desktop\\Demo.lnk"));
        EXPECT_FALSE(Exists(UserPrograms() + "\\Demo"));
        EXPECT_FALSE(Exists(Profile("Desktop\\Demo.lnk")));

        const RunResult uninstall = Uninstall("C:\\Demo");
        ASSERT_EQ(uninstall.exitCode, 0) << uninstall.output;
        EXPECT_FALSE(Exists("C:\\Demo"));
        EXPECT_FALSE(Exists(std::string(kAllUsersPrograms) + "\\Demo"));
        EXPECT_FALSE(Exists("C:\\users\\Public\\Desktop\\Demo.lnk"));
        EXPECT_FALSE(prefix_->LocalMachine().HasKey(kUninstallKey));
        // Checked in the user's hive even for all users, since the installer records its
        // Start-menu folder there.
        EXPECT_FALSE(prefix_->CurrentUser().HasKey("Software\\Example Soft"));
    }
}

} // namespace
} // namespace quarix::testing
