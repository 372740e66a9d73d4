// Installs and uninstalls generated installers under wine, one fresh prefix per project.
//
// After a silent install every file is at its place below the install folder and every
// link is in the Start-menu folder, starting in its file's folder. The uninstaller then
// runs the way a user starts it, silently: it copies itself to the temporary folder and
// runs from there, so it can remove its own file and the install folder. Afterwards
// nothing of the application is left: no file, folder, link, Start-menu folder, HKCU value
// or key, HKLM key; only the files it was told to keep stay, with their folders and their
// links. Everything else on drive C: is as it was before the install.
#include "model/AddFolder.h"
#include "model/FileEntry.h"
#include "model/PathParts.h"
#include "model/Project.h"
#include "model/ScriptLines.h"
#include "model/SetupLabels.h"
#include "model/StartupData.h"
#include "platform/NsisLocation.h"
#include "platform/WineRunner.h"
#include "script/Generator.h"
#include "tests/e2e/InstallerBuild.h"
#include "tests/e2e/ShellLink.h"
#include "tests/e2e/WinePrefix.h"
#include "tests/e2e/WineSession.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>

namespace quarix::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct Row {
    std::string source; // below the project's source folder, "/" between names
    // Unset: the flags a file gets when it is added to the list.
    std::optional<bool> shortcut = std::nullopt;
    std::optional<bool> uninstall = std::nullopt;
    std::string folder = {}; // its destination, unless the rows are added as a folder
};

struct E2eCase {
    std::string testName;
    std::string appName, version, publisher, website;
    std::vector<Row> rows;
    std::uint32_t versionMajor, versionMinor; // as the installer writes the DWORDs
    // When set, the rows' files are made below this folder and added as its contents, so
    // their destinations come from the tree.
    std::string addedFolder = {};
    std::string installPath = "(default)";
    std::string target = "C:\\Target";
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
    // without the Uninstall flag keeps its file and its link, and so the Start-menu folder.
    {"KeptFilesAndLinks",
     "IniApp",
     "2.5.1",
     "Ini Corp",
     "https://ini.example.org/",
     {{"app.exe"}, {"settings.ini"}, {"notes.txt", true, false}},
     2,
     5},
    // The uninstaller's link comes and goes without any Shortcut row.
    {"NoShortcutRows",
     "Plain",
     "3",
     "Plain People",
     "https://plain.example.org/",
     {{"data.bin"}, {"tool.exe", false, true}, {"plain.ini"}},
     3,
     0},
    // A folder shaped like a Qt application, added as a whole: DLLs beside the program,
    // plugin folders, a folder three levels down, names with blanks, letters beyond ASCII
    // and a dollar, and a folder of files kept at uninstall.
    {"QtApplicationTree",
     "Qt Demo",
     "1.4.2",
     "Tree Works",
     "https://tree.example.org/",
     {{"Qt Demo.exe"},
      {"Qt6Core.dll"},
      {"Qt6Gui.dll"},
      {"Qt6Widgets.dll"},
      {"Read Me.txt"},
      {"price $5.txt"},
      {"platforms/qwindows.dll"},
      {"styles/qmodernwindowsstyle.dll"},
      {"translations/qt_de.qm"},
      {"translations/\xc3\x9c"
       "bersetzung fran\xc3\xa7"
       "aise.qm"},
      {"plugins/imageformats/extra/qjpeg.dll"},
      {"config/defaults.ini"},
      {"config/user data.dat", false, false}},
     1,
     4,
     "dist"},
    // Shortcuts to files in folders start there; the publisher's folder goes with the rest.
    {"ShortcutInSubfolder",
     "Toolbox",
     "0.9",
     "Tool Makers",
     "https://tools.example.org/",
     {{"app.exe", false, true},
      {"bin/helper.exe", true, true, "tools\\bin"},
      {"docs/manual.txt", true, true, "docs"}},
     0,
     9,
     {},
     std::string(kPublisherInstallPath),
     "C:\\ToolMakers\\Toolbox"},
};

class WineInstallTest : public ::testing::TestWithParam<E2eCase> {
protected:
    void SetUp() override {
        const std::string skip = session_.SkipReason();
        if (!skip.empty()) {
            GTEST_SKIP() << skip;
        }
        ASSERT_EQ(session_.bootError, "");
    }

    const WineSession& session_ = TheWineSession();
};

void ApplyFlags(const Row& row, FileEntry& entry) {
    if (row.shortcut) {
        entry.shortcut = *row.shortcut ? "yes" : "no";
    }
    if (row.uninstall) {
        entry.uninstall = *row.uninstall ? "yes" : "no";
    }
}

FileEntries MakeFiles(const TempDir& work, const E2eCase& c) {
    const fs::path root = fs::path(work.File("source files")) / c.addedFolder;
    for (const Row& row : c.rows) {
        const fs::path path = root / row.source;
        fs::create_directories(path.parent_path());
        work.Write(fs::relative(path, work.Path()).string(), "content of " + row.source);
    }
    FileEntries files;
    if (!c.addedFolder.empty()) {
        const AddFolderResult added = AddFolderToList(files, root.string());
        EXPECT_EQ(added.added, c.rows.size());
        for (const Row& row : c.rows) {
            for (FileEntry& entry : files) {
                if (entry.path == (root / row.source).string()) {
                    ApplyFlags(row, entry);
                }
            }
        }
        return files;
    }
    for (const Row& row : c.rows) {
        FileEntry entry = NewFileEntry((root / row.source).string());
        entry.folder = row.folder;
        ApplyFlags(row, entry);
        files.push_back(entry);
    }
    return files;
}

std::string CompileInstaller(const TempDir& work, const E2eCase& c, const FileEntries& files,
                             const WineSession& session) {
    Project project;
    project.setup.Write("Application Name", c.appName);
    project.setup.Write("Application Version", c.version);
    project.setup.Write("Application Publisher", c.publisher);
    project.setup.Write("Application Website", c.website);
    project.setup.Write("Installation Graphics", "(default)");
    project.setup.Write("Installation Path", c.installPath);
    project.setup.Write("Installation License", "(none)");
    project.files = files;
    return BuildInstaller(project, work.File("script folder"), c.appName + ".nsi", session);
}

// The uninstaller as a user starts it: it runs from a copy in the temporary folder, and
// the prefix's Run waits for that copy too.
ProgramCall Uninstall(const std::string& wine, const std::string& installDir) {
    return {wine, {installDir + "\\Uninstall.exe", "/S"}, {}};
}

// Where a row's file lands, as Windows names it.
std::string InstalledFolder(const E2eCase& c, const FileEntry& file) {
    return file.folder.empty() ? c.target : c.target + "\\" + file.folder;
}
std::string InstalledFile(const E2eCase& c, const FileEntry& file) {
    return InstalledFolder(c, file) + "\\" + std::string(FileNamePart(file.path));
}

// The uninstall key as the installer sees it: redirected on a 64-bit prefix for a 32-bit
// installer.
std::vector<std::string> UninstallKeyViews(const std::string& appName) {
    const std::string rest = "Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + appName;
    return {"Software\\Wow6432Node\\" + rest, "Software\\" + rest};
}

// Every file and folder below a folder, by its path relative to it, "/" between names.
std::set<std::string> Below(const std::string& folder) {
    std::set<std::string> found;
    std::error_code error;
    for (auto entry = fs::recursive_directory_iterator(folder, error);
         entry != fs::recursive_directory_iterator(); entry.increment(error)) {
        found.insert(fs::relative(entry->path(), folder).generic_string());
    }
    return found;
}

std::set<std::string> LinksIn(const std::string& folder) {
    std::set<std::string> links;
    for (const std::string& path : Below(folder)) {
        if (path.ends_with(".lnk")) {
            links.insert(path);
        }
    }
    return links;
}

// The parts of drive C: that wine changes by itself while a program runs.
bool IsWineScratch(const std::string& path) {
    return path.find("/Temp/") != std::string::npos || path.ends_with("/Temp") ||
           path.starts_with("windows/");
}

std::set<std::string> DriveC(const WinePrefix& prefix) {
    std::set<std::string> paths;
    for (const std::string& path : Below(prefix.UnixPath("C:\\"))) {
        if (!IsWineScratch(path)) {
            paths.insert(path);
        }
    }
    return paths;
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

std::string StartMenuLink(const E2eCase& c, std::string_view name) {
    return c.appName + "/" + std::string(name) + ".lnk";
}

void ExpectLink(const WinePrefix& prefix, const std::string& link, const std::string& target,
                const std::string& workingFolder) {
    const std::optional<ShellLink> read =
        ReadShellLink(prefix.AllUsersStartMenuPrograms() + "/" + link);
    ASSERT_TRUE(read.has_value()) << link;
    EXPECT_EQ(read->target, target) << link;
    EXPECT_EQ(read->workingFolder, workingFolder) << link;
}

void ExpectInstalled(const WinePrefix& prefix, const E2eCase& c, const FileEntries& files) {
    for (const FileEntry& file : files) {
        const std::string installed = prefix.UnixPath(InstalledFile(c, file));
        EXPECT_EQ(ReadBytes(installed), ReadBytes(file.path)) << installed;
    }
    EXPECT_TRUE(fs::is_regular_file(prefix.UnixPath(c.target + "\\Uninstall.exe")));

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
                 "\"" + c.target + "\\Uninstall.exe\"");
    ExpectString(machine, key, "InstallLocation", Kind::ExpandString, c.target);
    ExpectDword(machine, key, "VersionMajor", c.versionMajor);
    ExpectDword(machine, key, "VersionMinor", c.versionMinor);
    ExpectDword(machine, key, "NoModify", 1);
    ExpectDword(machine, key, "NoRepair", 1);

    // The install folder, and the Start-menu folder the uninstaller will look in.
    const RegistryFile user = prefix.CurrentUser();
    const std::string userKey = "Software\\" + c.publisher + "\\" + c.appName;
    ExpectString(user, userKey, "", Kind::String, c.target);
    ExpectString(user, userKey, "Start Menu Folder", Kind::String, c.appName);

    // Silent, the Start-menu page takes its default folder: the application's name.
    const std::string uninstallerLink = StartMenuLink(c, "Uninstall " + c.appName);
    std::set<std::string> expectedLinks{uninstallerLink};
    for (const FileEntry& file : files) {
        if (file.HasShortcut()) {
            const std::string link = StartMenuLink(c, FileNamePart(file.path));
            expectedLinks.insert(link);
            ExpectLink(prefix, link, InstalledFile(c, file), InstalledFolder(c, file));
        }
    }
    EXPECT_EQ(LinksIn(prefix.AllUsersStartMenuPrograms()), expectedLinks);
    ExpectLink(prefix, uninstallerLink, c.target + "\\Uninstall.exe", c.target);
}

void ExpectUninstalled(const WinePrefix& prefix, const E2eCase& c, const FileEntries& files,
                       const std::set<std::string>& driveBefore) {
    // What stays: the kept files, their folders up to the install folder, their links.
    std::set<std::string> kept;      // below drive C:
    std::set<std::string> keptLinks; // below the Start menu's Programs
    for (const FileEntry& file : files) {
        if (file.IsUninstalled()) {
            continue;
        }
        std::string path = InstalledFile(c, file).substr(3);
        std::replace(path.begin(), path.end(), '\\', '/');
        for (fs::path part = path; !part.empty(); part = part.parent_path()) {
            kept.insert(part.generic_string());
        }
        if (file.HasShortcut()) {
            keptLinks.insert(StartMenuLink(c, FileNamePart(file.path)));
        }
    }
    const std::string programs = prefix.AllUsersStartMenuPrograms();
    EXPECT_EQ(LinksIn(programs), keptLinks);
    EXPECT_EQ(fs::exists(programs + "/" + c.appName), !keptLinks.empty());
    const std::string programsBelowC = programs.substr(prefix.UnixPath("C:\\").size());
    for (const std::string& link : keptLinks) {
        for (fs::path part = programsBelowC + "/" + link; !part.empty() && part != programsBelowC;
             part = part.parent_path()) {
            kept.insert(part.generic_string());
        }
    }

    // Drive C: as before the install, but for what was kept.
    const std::set<std::string> driveAfter = DriveC(prefix);
    std::set<std::string> expectedAfter = driveBefore;
    expectedAfter.insert(kept.begin(), kept.end());
    EXPECT_EQ(driveAfter, expectedAfter);

    const RegistryFile user = prefix.CurrentUser();
    EXPECT_FALSE(user.HasKey("Software\\" + c.publisher + "\\" + c.appName));
    EXPECT_FALSE(user.HasKey("Software\\" + c.publisher));
    const RegistryFile machine = prefix.LocalMachine();
    for (const std::string& view : UninstallKeyViews(c.appName)) {
        EXPECT_FALSE(machine.HasKey(view)) << view;
    }
}

// No folder of a user profile may lead out of the prefix: an uninstaller that deletes in
// Documents must not reach the home folder of the machine that runs the tests.
void ExpectProfilesInsidePrefix(const WinePrefix& prefix) {
    for (const auto& user : fs::directory_iterator(prefix.UnixPath("C:\\users"))) {
        for (const auto& entry : fs::directory_iterator(user.path())) {
            EXPECT_FALSE(entry.is_symlink()) << entry.path() << " links out of the prefix";
        }
    }
}

TEST_P(WineInstallTest, InstallsAndUninstallsLeavingNothingBehind) {
    const E2eCase& c = GetParam();
    TempDir work;
    const FileEntries files = MakeFiles(work, c);
    const std::string installer = CompileInstaller(work, c, files, session_);
    ASSERT_TRUE(fs::is_regular_file(installer)) << installer;

    const std::string& wine = session_.wine;
    const WinePrefix prefix(wine, session_.templatePath, work.File("prefix"));
    ExpectProfilesInsidePrefix(prefix);
    const std::set<std::string> driveBefore = DriveC(prefix);
    ASSERT_TRUE(driveBefore.contains("users")) << "drive C: was not read";
    const RunResult install =
        prefix.Run(InstallerCall(wine, installer, InstallerMode::Silent, c.target));
    ASSERT_EQ(install.exitCode, 0) << install.output;
    ExpectInstalled(prefix, c, files);

    const RunResult uninstall = prefix.Run(Uninstall(wine, c.target));
    ASSERT_EQ(uninstall.exitCode, 0) << uninstall.output;
    ExpectUninstalled(prefix, c, files, driveBefore);
}

INSTANTIATE_TEST_SUITE_P(Projects, WineInstallTest, ::testing::ValuesIn(kCases),
                         [](const auto& paramInfo) { return paramInfo.param.testName; });

} // namespace
} // namespace quarix::testing
