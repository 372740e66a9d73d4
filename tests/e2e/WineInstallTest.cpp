// Installs and uninstalls generated installers under wine, one fresh prefix per project.
//
// What the generated uninstaller leaves behind in these silent runs, by the script's
// own lines (kept as they are; the checks below do not assert them):
// - Start-menu shortcuts. The Start-menu page never runs in silent mode, so
//   $STARTMENU_FOLDER is empty and "CreateShortCut "$SMPROGRAMS\$STARTMENU_FOLDER\..."
//   puts the links straight into the user's Programs folder. The script never writes
//   the "Start Menu Folder" value, so "!insertmacro MUI_STARTMENU_GETFOLDER Application
//   $STARTMENU_FOLDER" falls back to the default folder (the application name) and the
//   "Delete" lines look for the links in a folder that does not exist.
// - The HKCU install-folder key: "WriteRegStr HKCU "Software\<publisher>\<name>" "" $INSTDIR"
//   gives it a value, and "DeleteRegKey /ifempty HKCU ..." keeps a key that has values.
// - Run in place with "_?=", the uninstaller cannot delete its own file, so
//   Uninstall.exe and the install folder stay (a normal run removes both).
#include "model/FileEntry.h"
#include "model/PathParts.h"
#include "model/Project.h"
#include "model/ScriptLines.h"
#include "model/StartupData.h"
#include "platform/NsisLocation.h"
#include "platform/WineRunner.h"
#include "script/Generator.h"
#include "tests/e2e/WinePrefix.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <set>

namespace quarix::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kTarget = "C:\\Target";

struct Row {
    std::string relativePath; // below the project's source folder
    // Unset: the flags a file gets when it is added to the list.
    std::optional<bool> shortcut = std::nullopt;
    std::optional<bool> uninstall = std::nullopt;
};

struct E2eCase {
    std::string testName;
    std::string appName, version, publisher, website;
    std::vector<Row> rows;
    std::uint32_t versionMajor, versionMinor; // as the installer writes the DWORDs
};

void PrintTo(const E2eCase& c, std::ostream* out) {
    *out << c.testName;
}

const E2eCase kCases[] = {
    // The worked example of the generator, with real files.
    {"WorkedExample",
     "Demo",
     "v1.2",
     "Example Soft",
     "",
     {{"Build/demo.exe", true, true}, {"Build/readme.txt", false, true}},
     1,
     2},
    // Default flags: the .ini file gets no shortcut and is kept at uninstall; a shortcut
    // without the Uninstall flag keeps the file too.
    {"IniFileKept",
     "IniApp",
     "2.5.1",
     "Ini Corp",
     "https://ini.example.org/",
     {{"app.exe"}, {"settings.ini"}, {"notes.txt", true, false}},
     2,
     5},
    {"BlanksInNamesAndFolders",
     "My Blank App",
     "1.0",
     "Blank Space Ltd",
     "https://blank.example.org/a page",
     {{"my files/Blank Tool.exe"},
      {"my files/sub folder/Read Me.txt"},
      {"my files/sub folder/user settings.ini"}},
     1,
     0},
    {"NoShortcutRows",
     "Plain",
     "3",
     "Plain People",
     "https://plain.example.org/",
     {{"data.bin"}, {"tool.exe", false, true}, {"plain.ini"}},
     3,
     0},
};

class WineInstallTest : public ::testing::TestWithParam<E2eCase> {
protected:
    static void SetUpTestSuite() {
        wine_ = FindWineOnPath();
        nsisDir_ = FindNsisDir();
        if (wine_.empty() || nsisDir_.empty()) {
            return;
        }
        templateDir_ = std::make_unique<TempDir>();
        const WineHost host = BootWineHost(wine_, TemplatePrefix());
        wine_ = host.wine;
        nsisTarget_ = host.nsisTarget;
        bootError_ = host.bootError;
    }
    static void TearDownTestSuite() { templateDir_.reset(); }
    static std::string TemplatePrefix() { return templateDir_->File("template prefix"); }

    void SetUp() override {
        if (wine_.empty()) {
            GTEST_SKIP() << "wine not found";
        }
        if (nsisDir_.empty()) {
            GTEST_SKIP() << "makensis not found";
        }
        ASSERT_EQ(bootError_, "");
    }

    static std::string wine_;
    static std::string nsisDir_;
    static std::string nsisTarget_;
    static std::unique_ptr<TempDir> templateDir_;
    static std::string bootError_;
};

std::string WineInstallTest::wine_;
std::string WineInstallTest::nsisDir_;
std::string WineInstallTest::nsisTarget_;
std::unique_ptr<TempDir> WineInstallTest::templateDir_;
std::string WineInstallTest::bootError_;

FileEntries MakeFiles(const TempDir& work, const E2eCase& c) {
    FileEntries files;
    for (const Row& row : c.rows) {
        const fs::path path = fs::path(work.File("source files")) / row.relativePath;
        fs::create_directories(path.parent_path());
        work.Write(fs::relative(path, work.Path()).string(), "content of " + row.relativePath);
        FileEntry entry = NewFileEntry(path.string());
        if (row.shortcut) {
            entry.shortcut = *row.shortcut ? "yes" : "no";
        }
        if (row.uninstall) {
            entry.uninstall = *row.uninstall ? "yes" : "no";
        }
        files.push_back(entry);
    }
    return files;
}

std::string CompileInstaller(const TempDir& work, const E2eCase& c, const FileEntries& files,
                             const std::string& nsisDir, const std::string& nsisTarget) {
    Project project;
    project.setup.Write("Application Name", c.appName);
    project.setup.Write("Application Version", c.version);
    project.setup.Write("Application Publisher", c.publisher);
    project.setup.Write("Application Website", c.website);
    project.setup.Write("Installation Graphics", "(default)");
    project.setup.Write("Installation Path", "(default)");
    project.setup.Write("Installation License", "(none)");
    project.files = files;
    StartupData startup;
    startup.ProgramDir = QUARIX_CONFIG_DIR; // the shipped graphics.ini
    startup.NsisDir = nsisDir;
    ScriptLines lines;
    CreateScript(project, startup, lines);

    const std::string scriptDir = work.File("script folder");
    fs::create_directories(scriptDir);
    const std::string scriptPath = scriptDir + "/" + c.appName + ".nsi";
    lines.WriteToFile(scriptPath);
    std::vector<std::string> arguments;
    if (!nsisTarget.empty()) {
        arguments.push_back("-XTarget " + nsisTarget);
    }
    arguments.push_back(scriptPath);
    const RunResult compile = RunProgram({nsisDir + "/makensis", arguments, {}}, {}, 120s);
    EXPECT_EQ(compile.exitCode, 0) << compile.output;
    // OutFile "${APPLICATION_NAME}${APPLICATION_VERSION}.exe", beside the script.
    return scriptDir + "/" + c.appName + c.version + ".exe";
}

// The uninstall key as a 32-bit installer sees it: redirected on a 64-bit prefix.
std::vector<std::string> UninstallKeyViews(const std::string& appName) {
    const std::string rest = "Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + appName;
    return {"Software\\Wow6432Node\\" + rest, "Software\\" + rest};
}

std::set<std::string> LinksIn(const std::string& folder) {
    std::set<std::string> links;
    if (!fs::is_directory(folder)) {
        return links;
    }
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.path().extension() == ".lnk") {
            links.insert(fs::relative(entry.path(), folder).string());
        }
    }
    return links;
}

void ExpectString(const RegistryFile& registry, const std::string& key, const std::string& name,
                  RegistryValue::Kind kind, const std::string& expected) {
    const std::optional<RegistryValue> value = registry.Value(key, name);
    ASSERT_TRUE(value.has_value()) << key << " has no value " << name;
    EXPECT_EQ(value->kind, kind) << name;
    EXPECT_EQ(value->text, expected) << name;
}

void ExpectDword(const RegistryFile& registry, const std::string& key, const std::string& name,
                 std::uint32_t expected) {
    const std::optional<RegistryValue> value = registry.Value(key, name);
    ASSERT_TRUE(value.has_value()) << key << " has no value " << name;
    EXPECT_EQ(value->kind, RegistryValue::Kind::Dword) << name;
    EXPECT_EQ(value->dword, expected) << name;
}

void ExpectInstalled(const WinePrefix& prefix, const E2eCase& c, const FileEntries& files) {
    for (const FileEntry& file : files) {
        const std::string installed =
            prefix.UnixPath(kTarget + "\\" + std::string(FileNamePart(file.path)));
        EXPECT_EQ(ReadBytes(installed), ReadBytes(file.path)) << installed;
    }
    EXPECT_TRUE(fs::is_regular_file(prefix.UnixPath(kTarget + "\\Uninstall.exe")));

    const RegistryFile machine = prefix.LocalMachine();
    std::string key;
    for (const std::string& view : UninstallKeyViews(c.appName)) {
        if (machine.HasKey(view)) {
            key = view;
        }
    }
    ASSERT_NE(key, "") << "no uninstall key for " << c.appName;
    using Kind = RegistryValue::Kind;
    ExpectString(machine, key, "DisplayName", Kind::String, c.appName + " " + c.version);
    ExpectString(machine, key, "DisplayVersion", Kind::String, c.version);
    ExpectString(machine, key, "Publisher", Kind::String, c.publisher);
    ExpectString(machine, key, "URLInfoAbout", Kind::String, c.website);
    ExpectString(machine, key, "UninstallString", Kind::ExpandString,
                 "\"" + kTarget + "\\Uninstall.exe\"");
    ExpectString(machine, key, "InstallLocation", Kind::ExpandString, kTarget);
    ExpectDword(machine, key, "VersionMajor", c.versionMajor);
    ExpectDword(machine, key, "VersionMinor", c.versionMinor);
    ExpectDword(machine, key, "NoModify", 1);
    ExpectDword(machine, key, "NoRepair", 1);

    ExpectString(prefix.CurrentUser(), "Software\\" + c.publisher + "\\" + c.appName, "",
                 Kind::String, kTarget);

    // With no Start-menu page in silent mode the folder variable is empty: the links land
    // straight in the user's Programs folder, one per Shortcut row and the uninstaller's.
    std::set<std::string> expectedLinks{"Uninstall " + c.appName + ".lnk"};
    for (const FileEntry& file : files) {
        if (file.HasShortcut()) {
            expectedLinks.insert(std::string(FileNamePart(file.path)) + ".lnk");
        }
    }
    EXPECT_EQ(LinksIn(prefix.UserStartMenuPrograms()), expectedLinks);
}

void ExpectUninstalled(const WinePrefix& prefix, const E2eCase& c, const FileEntries& files) {
    for (const FileEntry& file : files) {
        const std::string installed =
            prefix.UnixPath(kTarget + "\\" + std::string(FileNamePart(file.path)));
        EXPECT_EQ(fs::exists(installed), !file.IsUninstalled())
            << installed << (file.IsUninstalled() ? " was left behind" : " was removed");
    }
    const RegistryFile machine = prefix.LocalMachine();
    for (const std::string& view : UninstallKeyViews(c.appName)) {
        EXPECT_FALSE(machine.HasKey(view)) << view;
    }
}

TEST_P(WineInstallTest, InstallsAndUninstallsAsSetUp) {
    const E2eCase& c = GetParam();
    TempDir work;
    const FileEntries files = MakeFiles(work, c);
    const std::string installer = CompileInstaller(work, c, files, nsisDir_, nsisTarget_);
    ASSERT_TRUE(fs::is_regular_file(installer)) << installer;

    const WinePrefix prefix(wine_, TemplatePrefix(), work.File("prefix"));
    const RunResult install =
        prefix.Run(InstallerCall(wine_, installer, InstallerMode::Silent, kTarget));
    ASSERT_EQ(install.exitCode, 0) << install.output;
    ExpectInstalled(prefix, c, files);

    const RunResult uninstall = prefix.Run(UninstallerCall(wine_, kTarget));
    ASSERT_EQ(uninstall.exitCode, 0) << uninstall.output;
    ExpectUninstalled(prefix, c, files);
}

INSTANTIATE_TEST_SUITE_P(Projects, WineInstallTest, ::testing::ValuesIn(kCases),
                         [](const auto& paramInfo) { return paramInfo.param.testName; });

} // namespace
} // namespace quarix::testing
