// A German and English installer under wine: it installs in the language remembered in
// the registry, the uninstaller it writes uses that language too, and a silent install
// without one remembers the language it took.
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

constexpr const char* kProductKey = "Software\\Example Soft\\Demo";
constexpr const char* kLinkFolder =
    "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Demo";
// Windows' language identifiers, as the installer stores its choice.
constexpr const char* kGerman = "1031";
constexpr const char* kEnglish = "1033";

class WineLanguagesTest : public WinePrefixTest {
protected:
    // "Demo" for all users, 64-bit, in German (the default) and English, with a link to
    // its readme beside the uninstaller's.
    std::string Installer() {
        Project project = DemoRelease();
        project.setup.Write(kArchitectureLabel, k64BitValue);
        project.setup.Write(kLanguagesLabel, "German, English");
        std::ofstream(work_.File("readme.txt"), std::ios::binary) << "readme";
        project.files = {FileEntry{work_.File("readme.txt"), "yes", "yes", ""}};
        return BuildInstaller(project, work_.File("build"), "demo.nsi", session_);
    }

    std::set<std::string> Links() const { return NamesIn(prefix_->UnixPath(kLinkFolder)); }

    std::string StoredLanguage() const {
        const std::optional<RegistryValue> value =
            prefix_->LocalMachine().Value(kProductKey, "Installer Language");
        return value ? value->text : "";
    }

    void Install(const std::string& installer) {
        const RunResult install = WinePrefixTest::Install(installer, "C:\\Demo");
        ASSERT_EQ(install.exitCode, 0) << install.output;
    }

    // The uninstaller deletes its link by its name in its own language: in any other,
    // the link and so the folder would stay.
    void ExpectUninstallLeavesNothing() {
        const RunResult uninstall = Uninstall("C:\\Demo");
        ASSERT_EQ(uninstall.exitCode, 0) << uninstall.output;
        EXPECT_FALSE(fs::exists(prefix_->UnixPath(kLinkFolder))) << Links().size() << " links";
        EXPECT_FALSE(fs::exists(prefix_->UnixPath("C:\\Demo")));
        EXPECT_FALSE(prefix_->LocalMachine().HasKey(kProductKey));
    }
};

TEST_F(WineLanguagesTest, TheUninstallerSpeaksTheLanguageChosenAtInstall) {
    const std::string installer = Installer();
    ASSERT_NE(installer, "");

    // German chosen before (what the language dialog of an earlier install stores), in
    // the registry view of the 64-bit installer.
    const RunResult chosen =
        prefix_->Run({session_.wine,
                      {"reg", "add", std::string("HKLM\\") + kProductKey, "/v",
                       "Installer Language", "/t", "REG_SZ", "/d", kGerman, "/f", "/reg:64"},
                      {}});
    ASSERT_EQ(chosen.exitCode, 0) << chosen.output;
    ASSERT_EQ(StoredLanguage(), kGerman) << chosen.output;
    Install(installer);
    EXPECT_EQ(Links(), (std::set<std::string>{"Demo deinstallieren.lnk", "readme.txt.lnk"}));
    EXPECT_EQ(StoredLanguage(), kGerman);
    ExpectUninstallLeavesNothing();

    // Nothing chosen: a silent install asks nothing, takes the system's language where
    // it has it (else its default) and stores what it took.
    Install(installer);
    const std::string language = StoredLanguage();
    ASSERT_TRUE(language == kGerman || language == kEnglish) << language;
    const std::string link = language == kGerman ? "Demo deinstallieren.lnk" : "Uninstall Demo.lnk";
    EXPECT_EQ(Links(), (std::set<std::string>{link, "readme.txt.lnk"}));
    ExpectUninstallLeavesNothing();
}

} // namespace
} // namespace quarix::testing
