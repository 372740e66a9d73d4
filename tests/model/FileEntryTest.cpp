/*
 * Checks how paths become file rows. AddFilesToList appends one row per path and fills its
 * shortcut and uninstall texts from the extension; HasShortcut and IsUninstalled then read such
 * texts back as flags. The tests cover the default texts, rows already in the list, repeated paths
 * and how strictly a text is read.
 */
#include "model/FileEntry.h"

#include <gtest/gtest.h>

namespace quarix {
namespace {

TEST(AddFilesToList, DefaultFlagsFollowTheExtensionInAnyLetterCase) {
    struct Case {
        std::string path, shortcut, uninstall;
    };
    // The last dot of the file name decides: setup.exe.bak counts as .bak and gets no/yes,
    // archive.tar.ini as .ini and gets no/no.
    const Case cases[] = {
        {"C:\\app\\setup.exe", "yes", "yes"},
        {"C:\\app\\SETUP.EXE", "yes", "yes"},
        {"C:\\app\\readme.txt", "yes", "yes"},
        {"C:\\app\\manual.doc", "yes", "yes"},
        {"C:\\app\\app.ini", "no", "no"},
        {"C:\\app\\APP.INI", "no", "no"},
        {"C:\\app\\data.Txt", "yes", "yes"},
        {"C:\\app\\README.TXT", "yes", "yes"},
        {"C:\\app\\Manual.Doc", "yes", "yes"},
        {"C:\\app\\setup.exe.bak", "no", "yes"},
        {"C:\\app\\a.ex", "no", "yes"},
        {"C:\\app\\LICENSE", "no", "yes"},
        {"C:\\app\\name.", "no", "yes"},
        {"C:\\tool.exe\\binary", "no", "yes"},    // the only "." is in a folder name
        {"/home/u/tool.exe/binary", "no", "yes"}, // "/" separates too
        {"/home/u/build/demo.exe", "yes", "yes"},
        {"C:settings.ini", "no", "no"},
        {"archive.tar.ini", "no", "no"},
        {"", "no", "yes"},
    };
    FileEntries files;
    std::vector<std::string> paths;
    for (const Case& c : cases) {
        paths.push_back(c.path);
    }
    AddFilesToList(files, paths);
    // The loop indexes cases by row position, so a wrong count has to stop the test here.
    ASSERT_EQ(files.size(), std::size(cases));
    for (size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(files[i].path, cases[i].path);
        EXPECT_EQ(files[i].shortcut, cases[i].shortcut) << cases[i].path;
        EXPECT_EQ(files[i].uninstall, cases[i].uninstall) << cases[i].path;
    }
}

TEST(AddFilesToList, AppendsInOrderAndKeepsDuplicates) {
    FileEntries files{FileEntry{"first", "no", "no"}};
    AddFilesToList(files, {"C:\\a.exe", "C:\\a.exe"});
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0].path, "first");
    // Both rows come from the same path, so equal entries show the repeat was added unchanged.
    EXPECT_EQ(files[1], files[2]);
}

TEST(FileEntry, OnlyExactYesSetsAFlag) {
    // Letter case and the blank in "yes " count, so each of these texts reads as not set.
    for (const std::string text : {"Yes", "YES", "", "yes ", "no"}) {
        const FileEntry entry{"x", text, text};
        EXPECT_FALSE(entry.HasShortcut()) << text;
        EXPECT_FALSE(entry.IsUninstalled()) << text;
    }
    EXPECT_TRUE((FileEntry{"x", "yes", "yes"}).HasShortcut());
}

} // namespace
} // namespace quarix
