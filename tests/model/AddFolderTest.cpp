/*
 * Runs AddFolderToList against real folder trees made in a temporary directory and compares the
 * resulting rows as text. The fixture creates the files and flattens the rows; the parameterized
 * tests derive from it and pass the result of ProjectOwnFiles through the options' leftOut. The
 * tree has to exist before the call, and expected lists are compared in order, so these tests fix
 * the order of the rows as well as their content.
 */
#include "model/AddFolder.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace quarix::testing {
namespace {

namespace fs = std::filesystem;

class AddFolderTest : public ::testing::Test {
protected:
    // Parent folders are created first, so a list may name nested paths in any order. A name the
    // file system refuses throws filesystem_error from here, which the test with such names
    // catches in order to skip.
    void MakeFiles(const std::vector<std::string>& relatives) const {
        for (const std::string& relative : relatives) {
            fs::create_directories(fs::path(dir_.File(relative)).parent_path());
            dir_.Write(relative, relative);
        }
    }

    // Each row as "path below the temporary folder|folder|shortcut|uninstall", the path
    // with "/" where Windows joins names with "\".
    std::vector<std::string> Rows(const FileEntries& files) const {
        std::vector<std::string> rows;
        for (const FileEntry& file : files) {
            // Cuts the temporary folder and the separator after it: with a Path() of "/tmp/t" (6
            // characters), "/tmp/t/dist/app.exe" becomes "dist/app.exe". This holds only for rows
            // below that folder, so other rows must be removed before Rows is called.
            std::string path = file.path.substr(dir_.Path().size() + 1);
            std::replace(path.begin(), path.end(), '\\', '/');
            // The folder column is not converted like the path, so expected texts spell it with a
            // backslash on every platform, as in "translations\\de".
            rows.push_back(path + "|" + file.folder + "|" + file.shortcut + "|" + file.uninstall);
        }
        return rows;
    }

    TempDir dir_;
};

TEST_F(AddFolderTest, AddsTheContentsWithDefaultFlagsAndFoldersBelowTheDestination) {
    MakeFiles({"dist/app.exe", "dist/Qt6Core.dll", "dist/app.ini", "dist/platforms/qwindows.dll",
               "dist/translations/de/app.qm"});
    // A row that is there beforehand shows that new rows are appended after it, that it stays
    // unchanged and that it is not counted in `added`.
    FileEntries files{FileEntry{"/kept.txt", "no", "no"}};

    const AddFolderResult result = AddFolderToList(files, dir_.File("dist"));

    EXPECT_EQ(result.added, 5u);
    EXPECT_TRUE(result.unreadableFolders.empty());
    EXPECT_TRUE(result.refusedFolders.empty());
    EXPECT_EQ(files.front(), (FileEntry{"/kept.txt", "no", "no"}));
    // "/kept.txt" does not lie below the temporary folder, so Rows could not shorten its path.
    files.erase(files.begin());
    // A folder's files come before its subfolders, and names are ordered without regard to case:
    // by bytes "Qt6Core.dll" would precede "app.exe". The .exe alone gets a shortcut here, and the
    // .ini alone is kept at uninstall.
    EXPECT_EQ(Rows(files), (std::vector<std::string>{
                               "dist/app.exe||yes|yes",
                               "dist/app.ini||no|no",
                               "dist/Qt6Core.dll||no|yes",
                               "dist/platforms/qwindows.dll|platforms|no|yes",
                               "dist/translations/de/app.qm|translations\\de|no|yes",
                           }));

    // The destination stands for the source folder itself, whose own name is not repeated: "de"
    // lands in "share\\lang\\de", not in "share\\lang\\translations\\de".
    FileEntries below;
    AddFolderToList(below, dir_.File("dist/translations"), "share\\lang");
    EXPECT_EQ(Rows(below),
              std::vector<std::string>{"dist/translations/de/app.qm|share\\lang\\de|no|yes"});
    FileEntries into;
    AddFolderToList(into, dir_.File("dist/platforms"), "plugins");
    EXPECT_EQ(Rows(into), std::vector<std::string>{"dist/platforms/qwindows.dll|plugins|no|yes"});
}

// A refused folder is dropped with all below it and reported at its top only: "dist/aux/deeper"
// gets no report of its own. Of the seven files made, the four below refused folders are not
// counted, which leaves three.
TEST_F(AddFolderTest, FoldersWindowsCannotNameAreLeftOutAndReportedOnce) {
    try {
        MakeFiles({"dist/a.txt", "dist/aux/x.dat", "dist/aux/deeper/y.dat", "dist/ok/what?/z.dat",
                   "dist/ok/fine.dat", "dist/trail./t.dat", "dist/zz/b.dat"});
    } catch (const fs::filesystem_error&) {
        GTEST_SKIP() << "such folders exist only where Windows does not make the names";
    }
    FileEntries files;

    const AddFolderResult result = AddFolderToList(files, dir_.File("dist"));

    EXPECT_EQ(Rows(files),
              (std::vector<std::string>{"dist/a.txt||yes|yes", "dist/ok/fine.dat|ok|no|yes",
                                        "dist/zz/b.dat|zz|no|yes"}));
    EXPECT_EQ(result.added, 3u);
    // An ASSERT, because the lines after it index the three elements and must not run on a shorter
    // list.
    ASSERT_EQ(result.refusedFolders.size(), 3u);
    EXPECT_EQ(result.refusedFolders[0].path, dir_.File("dist/aux"));
    EXPECT_EQ(result.refusedFolders[0].refusal,
              "The folder name \"aux\" is reserved by Windows for a device.");
    EXPECT_EQ(result.refusedFolders[1].path, dir_.File("dist/ok/what?"));
    EXPECT_EQ(result.refusedFolders[2].path, dir_.File("dist/trail."));
}

// Emptiness is reported for the topmost folder without files. With no file at all that is "dist";
// once "dist/a.txt" exists it is "dist/empty", and "dist/empty/inner" is not listed in either
// case.
TEST_F(AddFolderTest, EmptyAndMissingFoldersAddNothingAndAreTold) {
    fs::create_directories(dir_.File("dist/empty/inner"));
    FileEntries files;
    const AddFolderResult empty = AddFolderToList(files, dir_.File("dist"));
    EXPECT_EQ(empty.added, 0u);
    EXPECT_TRUE(empty.unreadableFolders.empty());
    EXPECT_EQ(empty.emptyFolders, std::vector<std::string>{dir_.File("dist")});

    MakeFiles({"dist/a.txt"});
    const AddFolderResult emptySubfolder = AddFolderToList(files, dir_.File("dist"));
    EXPECT_EQ(emptySubfolder.added, 1u);
    ASSERT_EQ(emptySubfolder.emptyFolders.size(), 1u);
    // Both sides are brought to one separator form, since a path found below the given folder may
    // be joined differently from the text dir_.File returns.
    EXPECT_EQ(NativeSeparators(emptySubfolder.emptyFolders[0]),
              NativeSeparators(dir_.File("dist/empty")));
    // Drops the row for "dist/a.txt" left by the second call; otherwise the closing check that a
    // missing folder adds nothing would fail.
    files.clear();

    const AddFolderResult missing = AddFolderToList(files, dir_.File("gone"));
    EXPECT_EQ(missing.added, 0u);
    EXPECT_EQ(missing.unreadableFolders, std::vector<std::string>{dir_.File("gone")});
    EXPECT_TRUE(files.empty());
}

// The script as the project names it, and which files of the folder are its own: the
// script, and the installer its OutFile line names beside it.
struct OwnFilesCase {
    // Becomes part of the test's name, so it must be unique in the suite and hold only letters and
    // digits.
    const char* name;
    std::string script; // below the test's folder
    // Both lists are compared element by element, so they must follow the order of kAllOfDist.
    std::vector<std::string> added;
    std::vector<std::string> leftOut;
    std::string installerFile = "(default)"; // the project's Installer File row
};

// Serves both as the files to create and as the expected rows when there is no script, so it must
// stay in the order AddFolderToList yields: files first, ignoring case, then the subfolder.
const std::vector<std::string> kAllOfDist{
    "dist/app.exe",   "dist/Demo 1.2 Setup.exe", "dist/Demo 1.3 Setup.exe",
    "dist/other.nsi", "dist/setup.nsi",          "dist/sub/setup.nsi"};

// GoogleTest finds this overload by the argument's type and prints the case's name in messages
// instead of the object's raw bytes.
void PrintTo(const OwnFilesCase& c, std::ostream* out) {
    *out << c.name;
}

class ProjectOwnFilesTest : public AddFolderTest,
                            public ::testing::WithParamInterface<OwnFilesCase> {};

TEST_P(ProjectOwnFilesTest, AreNeverAdded) {
    const OwnFilesCase& c = GetParam();
    MakeFiles(kAllOfDist);
    fs::create_directories(dir_.File("elsewhere"));
    try {
        // The target is resolved from the link's own folder, hence the "../". The link lies
        // outside "dist", so the folder being added is the same in every case.
        fs::create_symlink("../dist/setup.nsi", dir_.File("elsewhere/linked.nsi"));
    } catch (const fs::filesystem_error&) {
        // Only the case whose script is the link depends on it; the others go on without it.
        if (c.script.starts_with("elsewhere")) {
            GTEST_SKIP() << "links cannot be made here";
        }
    }
    Project project;
    // Name and version make the default installer "Demo 1.2 Setup.exe". "Demo 1.3 Setup.exe"
    // differs only in the version and must still be added.
    project.setup.Write("Application Name", "Demo");
    project.setup.Write("Application Version", "1.2");
    project.setup.Write("Installer File", c.installerFile);
    AddFolderOptions options;
    // An absent script is passed as empty text, because dir_.File would turn it into a path in the
    // temporary folder.
    options.leftOut = ProjectOwnFiles(project, c.script.empty() ? "" : dir_.File(c.script));

    FileEntries files;
    const AddFolderResult result = AddFolderToList(files, dir_.File("dist"), options);

    // Below the test's folder, "/" between names on every platform.
    const auto below = [&](const std::string& path) {
        std::string rest = path.substr(dir_.Path().size() + 1);
        std::replace(rest.begin(), rest.end(), '\\', '/');
        return rest;
    };
    std::vector<std::string> added;
    for (const FileEntry& file : files) {
        added.push_back(below(file.path));
    }
    std::vector<std::string> leftOut;
    for (const std::string& path : result.ownFiles) {
        leftOut.push_back(below(path));
    }
    EXPECT_EQ(added, c.added);
    EXPECT_EQ(leftOut, c.leftOut);
    EXPECT_EQ(result.added, c.added.size());
}

// The installer is sought beside the script as named: for "dist/sub/setup.nsi" it would lie in
// "dist/sub", so "dist/Demo 1.2 Setup.exe" is added. An Installer File row of "app.exe" replaces
// the default name, so that file is left out and "Demo 1.2 Setup.exe" is added.
INSTANTIATE_TEST_SUITE_P(
    Scripts, ProjectOwnFilesTest,
    ::testing::Values(
        OwnFilesCase{
            "InTheFolder",
            "dist/setup.nsi",
            {"dist/app.exe", "dist/Demo 1.3 Setup.exe", "dist/other.nsi", "dist/sub/setup.nsi"},
            {"dist/Demo 1.2 Setup.exe", "dist/setup.nsi"}},
        OwnFilesCase{
            "NamedByAnotherPath",
            "dist/sub/../setup.nsi",
            {"dist/app.exe", "dist/Demo 1.3 Setup.exe", "dist/other.nsi", "dist/sub/setup.nsi"},
            {"dist/Demo 1.2 Setup.exe", "dist/setup.nsi"}},
        // makensis writes the installer beside the path it was given: the link's folder.
        OwnFilesCase{"ALinkElsewhere",
                     "elsewhere/linked.nsi",
                     {"dist/app.exe", "dist/Demo 1.2 Setup.exe", "dist/Demo 1.3 Setup.exe",
                      "dist/other.nsi", "dist/sub/setup.nsi"},
                     {"dist/setup.nsi"}},
        OwnFilesCase{"InASubfolder",
                     "dist/sub/setup.nsi",
                     {"dist/app.exe", "dist/Demo 1.2 Setup.exe", "dist/Demo 1.3 Setup.exe",
                      "dist/other.nsi", "dist/setup.nsi"},
                     {"dist/sub/setup.nsi"}},
        OwnFilesCase{"NoScriptYet", "", kAllOfDist, {}},
        OwnFilesCase{"NamedByTheInstallerFileRow",
                     "dist/setup.nsi",
                     {"dist/Demo 1.2 Setup.exe", "dist/Demo 1.3 Setup.exe", "dist/other.nsi",
                      "dist/sub/setup.nsi"},
                     {"dist/app.exe", "dist/setup.nsi"},
                     "app.exe"}),
    [](const ::testing::TestParamInfo<OwnFilesCase>& tested) { return tested.param.name; });

} // namespace
} // namespace quarix::testing
