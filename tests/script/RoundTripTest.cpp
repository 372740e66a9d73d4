#include "model/ClearAll.h"
#include "model/DestinationFolder.h"
#include "model/PathParts.h"
#include "model/Startup.h"
#include "script/Generator.h"
#include "script/Import.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

// A project saved as a script and opened again comes back as it was, but for what the
// script cannot tell apart: rows that share a folder and a file name share their flags, a
// listed Uninstall.exe in the install folder meets the uninstaller's own lines, and the
// defaults come back as the values the script was written with.
namespace quarix {
namespace {

const StartupData& Startup() {
    static const StartupData startup =
        LoadStartupData(std::string(QUARIX_CONFIG_DIR) + "/quarix", "");
    return startup;
}

std::string Generated(const Project& project) {
    ScriptLines lines;
    CreateScript(project, Startup(), lines);
    return lines.ToFileText();
}

// Generate, write, read, import.
Project SavedAndOpened(const Project& project, const testing::TempDir& dir) {
    ScriptLines lines;
    CreateScript(project, Startup(), lines);
    lines.WriteToFile(dir.File("project.nsi"));
    ScriptLines read;
    read.ReadFromFile(dir.File("project.nsi"));
    EXPECT_TRUE(IsCreatedByQuarix(read));
    Project opened;
    AnalyzeScript(read, Startup(), opened);
    return opened;
}

// Rows sharing a folder and a file name share each flag; a row named Uninstall.exe in
// the install folder gets both.
FileEntries WithSharedFlags(FileEntries files) {
    using Key = std::pair<std::string, std::string>;
    const auto keyOf = [](const FileEntry& file) {
        return Key(file.folder, std::string(FileNamePart(file.path)));
    };
    std::map<Key, std::pair<bool, bool>> byKey;
    for (const FileEntry& file : files) {
        auto& [shortcut, uninstall] = byKey[keyOf(file)];
        shortcut = shortcut || file.HasShortcut();
        uninstall = uninstall || file.IsUninstalled();
    }
    for (FileEntry& file : files) {
        const Key key = keyOf(file);
        const bool uninstaller = key == Key("", "Uninstall.exe");
        file.shortcut = byKey[key].first || uninstaller ? "yes" : "no";
        file.uninstall = byKey[key].second || uninstaller ? "yes" : "no";
    }
    return files;
}

void ExpectSameProject(const Project& actual, const Project& expected, const std::string& what) {
    ASSERT_EQ(actual.setup.Count(), expected.setup.Count()) << what;
    for (size_t i = 0; i < expected.setup.Count(); ++i) {
        EXPECT_EQ(actual.setup.LabelAt(i), expected.setup.LabelAt(i)) << what;
        EXPECT_EQ(actual.setup.ValueAt(i), expected.setup.ValueAt(i)) << what;
        EXPECT_EQ(actual.setup.AidAt(i).kind, expected.setup.AidAt(i).kind) << what;
        EXPECT_EQ(actual.setup.AidAt(i).choices, expected.setup.AidAt(i).choices) << what;
    }
    EXPECT_EQ(actual.files, expected.files) << what;
}

class RandomProject {
public:
    explicit RandomProject(unsigned seed) : random_(seed) {}

    Project Make() {
        Project project;
        ClearAll(project, Startup());
        project.setup.Write("Application Name", Value());
        project.setup.Write("Application Version", Pick({"1.2.3", "v1.2", "", "x.y"}, Value()));
        project.setup.Write("Application Publisher", Value());
        project.setup.Write("Application Website", Value());
        project.setup.Write(kLicenseLabel,
                            Pick({"(none)", "", "C:\\My Docs\\license.txt"}, Value()));
        project.setup.Write(kGraphicsLabel,
                            Pick({"(default)", "nsis", "win", "(DEFAULT)"}, Value()));
        project.setup.Write(kPathLabel, Pick({"(default)", "$PROGRAMFILES\\${APPLICATION_NAME}",
                                              "C:\\Program Files\\x"},
                                             Value()));
        const size_t count = Below(4) == 0 ? 0 : Below(40);
        // Half of the projects are trees: rows of a folder mostly come together.
        const bool tree = Below(2) == 0;
        std::string folder;
        for (size_t i = 0; i < count; ++i) {
            if (tree && Below(3) == 0) {
                folder = Folder();
            }
            project.files.push_back(FileEntry{Path(), Flag(), Flag(), folder});
        }
        return project;
    }

private:
    size_t Below(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random_); }

    // Any byte but the line ends and the zero byte, which a line cannot hold; blanks,
    // quotes and "=" come often.
    std::string Text(size_t maxLength) {
        static const std::string kOften = " \"=\\;$:/.()ab";
        std::string text;
        for (size_t n = Below(maxLength + 1); n > 0; --n) {
            char c = 0;
            if (Below(2) == 0) {
                c = kOften[Below(kOften.size())];
            } else {
                do {
                    c = static_cast<char>(1 + Below(255));
                } while (c == '\r' || c == '\n');
            }
            text += c;
        }
        return text;
    }

    std::string Value() { return Text(14); }

    std::string Pick(const std::vector<std::string>& usual, std::string other) {
        return Below(3) == 0 ? other : usual[Below(usual.size())];
    }

    std::string Path() {
        static const std::vector<std::string> kFolders = {
            "C:\\Program Files\\My App\\", "D:\\b b\\", "", "C:", "/opt/x y/", "\\\\srv\\share\\"};
        static const std::vector<std::string> kNames = {
            "app.exe",     "readme.txt", "setup.ini", "Uninstall.exe", "uninstall.exe", "a b.dll",
            "q\"uote.txt", "k=v.cfg",    ""};
        return kFolders[Below(kFolders.size())] + Pick(kNames, Text(10));
    }

    std::string Flag() { return Below(2) == 0 ? "yes" : "no"; }

    // Destination folders as the file list holds them: one to three names, with blanks,
    // dollars, dots inside and letters beyond ASCII; sometimes the install folder.
    std::string Folder() {
        static const std::vector<std::string> kNames = {
            "platforms",         "styles", "a b", "$data", "x$$y",      "v1.2",      "Lib", "lib",
            "\xc3\xa9t\xc3\xa9", "$R0",    "sub", " lead", "x$INSTDIR", "$INSTDIRx", "$"};
        if (Below(4) == 0) {
            return {};
        }
        std::string folder = kNames[Below(kNames.size())];
        for (size_t depth = Below(3); depth > 0; --depth) {
            folder += "\\" + kNames[Below(kNames.size())];
        }
        return folder;
    }

    std::mt19937 random_;
};

TEST(RoundTrip, RandomProjectsComeBackWithTheDocumentedExceptions) {
    const testing::TempDir dir;
    for (unsigned seed = 1; seed <= 300; ++seed) {
        const std::string what = "seed " + std::to_string(seed);
        const Project project = RandomProject(seed).Make();

        Project flagsShared = project;
        flagsShared.files = WithSharedFlags(project.files);
        Project expected = flagsShared;
        // The script carries what "(default)" stands for and reads it back as "(default)",
        // so a value typed as what it stands for comes back as "(default)" too.
        if (project.setup.Read(kGraphicsLabel) == "nsis") {
            expected.setup.Write(kGraphicsLabel, "(default)");
        }
        if (project.setup.Read(kPathLabel) == "$PROGRAMFILES\\${APPLICATION_NAME}") {
            expected.setup.Write(kPathLabel, "(default)");
        }

        const Project opened = SavedAndOpened(project, dir);
        ExpectSameProject(opened, expected, what);
        // The substitutes for the defaults write the same script; only shared flags
        // may have changed it.
        EXPECT_EQ(Generated(opened), Generated(flagsShared)) << what;
        // And from there on nothing changes.
        ExpectSameProject(SavedAndOpened(opened, dir), opened, what);
        if (::testing::Test::HasFailure()) {
            return;
        }
    }
}

TEST(RoundTrip, ATreeComesBackWithItsFoldersAndFlags) {
    Project project;
    ClearAll(project, Startup());
    project.files = {{"C:\\dist\\app.exe", "yes", "yes"},
                     {"C:\\dist\\platforms\\qwindows.dll", "no", "yes", "platforms"},
                     {"C:\\dist\\app.exe", "no", "no", "tools\\bin"},
                     {"C:\\dist\\Uninstall.exe", "no", "no", "old"},
                     {"C:\\dist\\price $5.txt", "yes", "no", "$5 a\\b$$"},
                     {"C:\\dist\\readme.txt", "no", "yes"}};
    const testing::TempDir dir;
    const Project opened = SavedAndOpened(project, dir);
    EXPECT_EQ(opened.files, project.files);
    EXPECT_EQ(Generated(opened), Generated(project));
}

// Every folder the Folder cell takes comes back as it was saved, with both flags, however
// its "$" stand; "$INSTDIR\\" in front is the install folder's own way to say "below".
TEST(RoundTrip, FoldersWithDollarsComeBackWithTheirFlags) {
    const std::pair<const char*, const char*> typedAndHeld[] = {
        {"$INSTDIR\\x", "x"},
        {"$instdir/x/y", "x\\y"},
        {"$INSTDIR", ""},
        {"a\\$INSTDIR\\b", "a\\$INSTDIR\\b"},
        {"x$INSTDIR\\b", "x$INSTDIR\\b"},
        {"$INSTDIRx\\b", "$INSTDIRx\\b"},
        {"$$INSTDIR\\x", "$$INSTDIR\\x"},
        {"$0\\$R1\\$PROGRAMFILES", "$0\\$R1\\$PROGRAMFILES"},
        {"$(x)\\$%y%\\$", "$(x)\\$%y%\\$"},
        {"a$\\b$$", "a$\\b$$"},
    };
    for (const auto& [typed, held] : typedAndHeld) {
        const FolderCheck check = NormalizeDestinationFolder(typed);
        ASSERT_EQ(check.refusal, "") << typed;
        ASSERT_EQ(check.folder, held) << typed;
        Project project;
        ClearAll(project, Startup());
        project.files = {{"C:\\dist\\app.exe", "yes", "yes", check.folder},
                         {"C:\\dist\\data $1.ini", "no", "no", check.folder},
                         {"C:\\dist\\readme.txt", "yes", "yes"}};
        const testing::TempDir dir;
        const Project opened = SavedAndOpened(project, dir);
        EXPECT_EQ(opened.files, project.files) << typed;
        EXPECT_EQ(Generated(opened), Generated(project)) << typed;
    }
}

TEST(RoundTrip, SharedNamesAndTheUninstallerAfterSaveAndReopen) {
    Project project;
    ClearAll(project, Startup());
    project.setup.Write("Application Name", "My \"Best\" App = 1");
    project.files = {{"C:\\A\\setup.ini", "no", "yes"},
                     {"C:\\B\\setup.ini", "no", "no"},
                     {"C:\\dist\\Uninstall.exe", "no", "no"},
                     {"C:\\dist\\app.exe", "yes", "no"}};
    const testing::TempDir dir;
    const Project opened = SavedAndOpened(project, dir);
    EXPECT_EQ(opened.setup.Read("Application Name"), "My \"Best\" App = 1");
    const FileEntries expected = {{"C:\\A\\setup.ini", "no", "yes"},
                                  {"C:\\B\\setup.ini", "no", "yes"},
                                  {"C:\\dist\\Uninstall.exe", "yes", "yes"},
                                  {"C:\\dist\\app.exe", "yes", "no"}};
    EXPECT_EQ(opened.files, expected);
}

} // namespace
} // namespace quarix
