/*
 * Checks functions that take paths apart as text. Backslash, slash and the drive colon all end the
 * directory part, whichever system runs the tests. FileNamePart and DirectoryPart split at the
 * last of these, ExtensionPart looks only at the file name, and PathBelowFolder shortens a path
 * that lies inside a given folder.
 */
#include "model/PathParts.h"

#include <gtest/gtest.h>

namespace quarix {
namespace {

TEST(PathParts, FileNameAndDirectoryByTheWindowsRulesWithSlashToo) {
    struct Case {
        std::string path, fileName, directory;
    };
    // A drive colon stays with the directory: C:readme.txt gives C: and readme.txt. A path ending
    // in a separator has an empty file name.
    const Case cases[] = {
        {"C:\\Build\\demo.exe", "demo.exe", "C:\\Build"},
        {"C:\\quarix.exe", "quarix.exe", "C:\\"}, // a drive root keeps its backslash
        {"C:readme.txt", "readme.txt", "C:"},
        {"readme.txt", "readme.txt", ""},
        {"C:\\Build\\", "", "C:\\Build"},
        {"\\\\server\\share\\x", "x", "\\\\server\\share"},
        {"\\\\x", "x", "\\\\"}, // a separator after a separator stays
        {"/home/u/build/demo.exe", "demo.exe", "/home/u/build"},
        {"/quarix", "quarix", "/"}, // the root keeps its separator
        {"/opt/quarix/bin/quarix", "quarix", "/opt/quarix/bin"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileNamePart(c.path), c.fileName) << c.path;
        EXPECT_EQ(DirectoryPart(c.path), c.directory) << c.path;
    }
}

TEST(PathParts, ExtensionComesFromTheFileNameOnly) {
    EXPECT_EQ(ExtensionPart("C:\\a.b\\c"), "");
    // Only the last dot counts, and the letter case is kept, so a caller comparing extensions has
    // to allow for case itself.
    EXPECT_EQ(ExtensionPart("C:\\a\\c.tar.GZ"), ".GZ");
    EXPECT_EQ(ExtensionPart("c."), ".");
    // The colon makes z the file name, so the dot before it does not count.
    EXPECT_EQ(ExtensionPart("x.y:z"), "");
}

// A file picked below the script's folder is kept relative to it; anywhere else, as it is.
TEST(PathParts, PathBelowFolderIsRelativeOnlyBelowIt) {
    // A match has to end at a separator: /home/u/project2 starts with the text /home/u/proj but is
    // not below it. The folder itself is returned unchanged, and a separator at the folder's end
    // makes no difference.
    const struct {
        std::string path, folder, kept;
    } cases[] = {
        {"/home/u/proj/custom.nsh", "/home/u/proj", "custom.nsh"},
        {"/home/u/proj/hooks/custom.nsh", "/home/u/proj/", "hooks/custom.nsh"},
        {"C:\\proj\\hooks\\custom.nsh", "C:\\proj", "hooks\\custom.nsh"},
        {"C:\\custom.nsh", "C:\\", "custom.nsh"},
        {"/home/u/project2/custom.nsh", "/home/u/proj", "/home/u/project2/custom.nsh"},
        {"/home/u/custom.nsh", "/home/u/proj", "/home/u/custom.nsh"},
        {"/home/u/proj", "/home/u/proj", "/home/u/proj"},
        {"/home/u/proj/custom.nsh", "", "/home/u/proj/custom.nsh"}, // no script yet
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PathBelowFolder(c.path, c.folder), c.kept) << c.path << " in " << c.folder;
    }
}

} // namespace
} // namespace quarix
