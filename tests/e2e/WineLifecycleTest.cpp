// An installer's life after its first install, under wine. An upgrade first removes the
// installed version through its own uninstaller, in its own folder, so nothing of it is
// left but the files it keeps, and those keep the user's edits. The installer refuses
// folders its uninstaller must never delete in; the uninstaller deletes links only in
// the Start-menu folder the installer recorded; the Add/Remove entry names an icon and
// a size like every other program's.
#include "model/FileEntry.h"
#include "model/Project.h"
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

constexpr const char* kUninstallKey = "Microsoft\\Windows\\CurrentVersion\\Uninstall\\Demo";

void WriteFile(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

class WineLifecycleTest : public WinePrefixTest {
protected:
    // The installer of version `version` of "Demo", with these files in its install
    // folder and the flags a file gets when it is added: a .txt or .exe file gets a link
    // and goes at uninstall, an .ini file is kept.
    std::string Release(const std::string& version, const std::vector<std::string>& names) {
        Project project = DemoRelease();
        project.setup.Write("Application Version", version);
        for (const std::string& name : names) {
            const std::string path = work_.File("release " + version + "/" + name);
            WriteFile(path, name + " of " + version);
            project.files.push_back(NewFileEntry(path));
        }
        return BuildInstaller(project, work_.File("build " + version), "demo.nsi", session_);
    }

    std::string Read(const std::string& windowsPath) const {
        return ReadBytes(prefix_->UnixPath(windowsPath));
    }
    std::set<std::string> Files(const std::string& windowsFolder) const {
        return NamesIn(prefix_->UnixPath(windowsFolder));
    }
    std::set<std::string> StartMenuLinks() const {
        return NamesIn(prefix_->AllUsersStartMenuPrograms() + "/Demo");
    }

    // The product's Add/Remove entries, in either registry view.
    std::vector<std::string> UninstallKeys() const {
        const RegistryFile machine = prefix_->LocalMachine();
        std::vector<std::string> keys;
        for (const std::string view : {"Software\\", "Software\\Wow6432Node\\"}) {
            if (machine.HasKey(view + kUninstallKey)) {
                keys.push_back(view + kUninstallKey);
            }
        }
        return keys;
    }
    std::string EntryText(const std::string& name) const {
        const std::vector<std::string> keys = UninstallKeys();
        std::string text = "(entries: ";
        if (keys.size() != 1) {
            text += std::to_string(keys.size());
            return text;
        }
        const std::optional<RegistryValue> value = prefix_->LocalMachine().Value(keys[0], name);
        if (!value) {
            text = "(no value ";
            text += name;
        }
        return value ? value->text : text;
    }
    std::optional<std::uint32_t> EntryNumber(const std::string& name) const {
        const std::vector<std::string> keys = UninstallKeys();
        if (keys.size() != 1) {
            return std::nullopt;
        }
        const std::optional<RegistryValue> value = prefix_->LocalMachine().Value(keys[0], name);
        if (!value || value->kind != RegistryValue::Kind::Dword) {
            return std::nullopt;
        }
        return value->dword;
    }
};

TEST_F(WineLifecycleTest, UpgradeInTheSameFolderRemovesTheOldVersionAndKeepsTheUsersEdits) {
    const std::string first = Release("1.0", {"a.txt", "b.txt", "c.txt", "conf.ini"});
    const std::string second = Release("2.0", {"a.txt", "c.txt", "d.txt", "conf.ini"});
    ASSERT_EQ(Install(first, "C:\\Demo").exitCode, 0);
    WriteFile(prefix_->UnixPath("C:\\Demo\\conf.ini"), "edited by the user");
    WriteFile(prefix_->UnixPath("C:\\Demo\\user-data.dat"), "the user's own");

    const RunResult upgrade = Install(second, "C:\\Demo");
    ASSERT_EQ(upgrade.exitCode, 0) << upgrade.output;
    EXPECT_EQ(Files("C:\\Demo"), (std::set<std::string>{"Uninstall.exe", "a.txt", "c.txt",
                                                        "conf.ini", "d.txt", "user-data.dat"}));
    EXPECT_EQ(Read("C:\\Demo\\a.txt"), "a.txt of 2.0");
    EXPECT_EQ(Read("C:\\Demo\\conf.ini"), "edited by the user");
    EXPECT_EQ(StartMenuLinks(),
              (std::set<std::string>{"Uninstall Demo.lnk", "a.txt.lnk", "c.txt.lnk", "d.txt.lnk"}));
    EXPECT_EQ(UninstallKeys().size(), 1U);
    EXPECT_EQ(EntryText("DisplayName"), "Demo 2.0");

    ASSERT_EQ(Uninstall("C:\\Demo").exitCode, 0);
    EXPECT_EQ(Files("C:\\Demo"), (std::set<std::string>{"conf.ini", "user-data.dat"}));
    EXPECT_EQ(Read("C:\\Demo\\conf.ini"), "edited by the user");
    EXPECT_EQ(StartMenuLinks(), std::set<std::string>{});
    EXPECT_TRUE(UninstallKeys().empty());
}

TEST_F(WineLifecycleTest, UpgradeIntoAnotherFolderLeavesNoOrphanBehind) {
    const std::string first = Release("1.0", {"a.txt", "b.txt", "conf.ini"});
    const std::string second = Release("2.0", {"a.txt", "conf.ini"});
    ASSERT_EQ(Install(first, "C:\\Old").exitCode, 0);

    const RunResult upgrade = Install(second, "C:\\New");
    ASSERT_EQ(upgrade.exitCode, 0) << upgrade.output;
    // 1.0 is gone from its own folder but for the file it keeps.
    EXPECT_EQ(Files("C:\\Old"), std::set<std::string>{"conf.ini"});
    EXPECT_EQ(Files("C:\\New"), (std::set<std::string>{"Uninstall.exe", "a.txt", "conf.ini"}));
    EXPECT_EQ(StartMenuLinks(), (std::set<std::string>{"Uninstall Demo.lnk", "a.txt.lnk"}));
    EXPECT_EQ(UninstallKeys().size(), 1U);
    EXPECT_EQ(EntryText("InstallLocation"), "C:\\New");
    EXPECT_EQ(EntryText("DisplayName"), "Demo 2.0");
}

TEST_F(WineLifecycleTest, RefusesFoldersItsUninstallerMustNotDeleteIn) {
    const std::string installer = Release("1.0", {"a.txt"});
    for (const std::string folder : {"C:\\", "C:\\windows", "C:\\windows\\system32\\"}) {
        SCOPED_TRACE(folder);
        const std::set<std::string> before = Files(folder);
        const RunResult install = Install(installer, folder);
        EXPECT_NE(install.exitCode, 0) << install.output;
        EXPECT_EQ(Files(folder), before);
        EXPECT_TRUE(UninstallKeys().empty());
    }
}

// "Do not create shortcuts" on the Start-menu page makes the installer skip its links
// and record no Start-menu folder. The uninstaller then deletes no link at all, not even
// in the folder it would have proposed, where the user's own links may be.
TEST_F(WineLifecycleTest, WithoutRecordedStartMenuFolderTheUninstallerDeletesNoLink) {
    const std::string installer = Release("1.0", {"a.txt"});
    ASSERT_EQ(Install(installer, "C:\\Demo").exitCode, 0);
    // The state "Do not create shortcuts" leaves: no links, no recorded folder.
    const std::string links = prefix_->AllUsersStartMenuPrograms() + "/Demo";
    fs::remove_all(links);
    ASSERT_EQ(prefix_
                  ->Run({session_.wine,
                         {"reg", "delete", "HKCU\\Software\\Example Soft\\Demo", "/v",
                          "Start Menu Folder", "/f"},
                         {}})
                  .exitCode,
              0);
    WriteFile(links + "/a.txt.lnk", "the user's own link");
    WriteFile(links + "/Uninstall Demo.lnk", "another of the user's links");

    ASSERT_EQ(Uninstall("C:\\Demo").exitCode, 0);
    EXPECT_EQ(StartMenuLinks(), (std::set<std::string>{"Uninstall Demo.lnk", "a.txt.lnk"}));
    EXPECT_FALSE(fs::exists(prefix_->UnixPath("C:\\Demo")));
}

TEST_F(WineLifecycleTest, AddRemoveEntryNamesIconSizeAndVersionNumbers) {
    ASSERT_EQ(Install(Release("2.3.1", {"readme.txt", "app.exe"}), "C:\\Demo").exitCode, 0);
    // The first .exe with a link.
    EXPECT_EQ(EntryText("DisplayIcon"), "C:\\Demo\\app.exe");
    const std::optional<std::uint32_t> size = EntryNumber("EstimatedSize");
    ASSERT_TRUE(size.has_value());
    EXPECT_GT(*size, 0U);
    EXPECT_EQ(EntryNumber("VersionMajor"), 2U);
    EXPECT_EQ(EntryNumber("VersionMinor"), 3U);
}

TEST_F(WineLifecycleTest, AddRemoveEntryShowsTheUninstallersIconWithoutAProgram) {
    ASSERT_EQ(Install(Release("1.0", {"readme.txt"}), "C:\\Demo").exitCode, 0);
    EXPECT_EQ(EntryText("DisplayIcon"), "C:\\Demo\\Uninstall.exe");
}

} // namespace
} // namespace quarix::testing
