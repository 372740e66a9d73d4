/*
 * Checks KeepAddableEntries, which filters a batch of new rows against the rows already listed. It
 * shrinks the batch in place to the rows that may be added and returns the others, each with its
 * path and a reason. A row is refused when its path and destination folder both match a listed row
 * or an earlier one of the batch, or when Windows cannot hold its name.
 */
#include "model/ListedFiles.h"

#include <gtest/gtest.h>

namespace quarix {
namespace {

// NewFileEntry sets the row up from the path; only the destination folder is replaced, with empty
// text unless one is given.
FileEntry Entry(std::string path, std::string folder = {}) {
    FileEntry entry = NewFileEntry(std::move(path));
    entry.folder = std::move(folder);
    return entry;
}

TEST(KeepAddableEntries, AFileListedForItsFolderIsNotAddedTwice) {
    const FileEntries files = {Entry("/d/app.exe"), Entry("/d/readme.txt", "docs")};
    FileEntries added = {
        Entry("/d/app.exe"), Entry("/d/readme.txt"), Entry("/d/readme.txt", "docs"),
        Entry("/d/new.dll"), Entry("/d/new.dll"),    Entry("/d/App.exe")};
    // Six rows come in: app.exe and the readme.txt for docs match listed rows, and the second
    // new.dll matches the first, so three stay and three are left out.
    const std::vector<LeftOutFile> leftOut = KeepAddableEntries(files, added);
    // Another folder, or another letter case of the path, is another row.
    const FileEntries kept = {Entry("/d/readme.txt"), Entry("/d/new.dll"), Entry("/d/App.exe")};
    EXPECT_EQ(added, kept);
    ASSERT_EQ(leftOut.size(), 3u);
    EXPECT_EQ(leftOut[0].path, "/d/app.exe");
    EXPECT_EQ(leftOut[1].path, "/d/readme.txt");
    EXPECT_EQ(leftOut[2].path, "/d/new.dll");
    for (const LeftOutFile& file : leftOut) {
        EXPECT_EQ(file.reason, kAlreadyListed);
    }
}

TEST(KeepAddableEntries, NamesWindowsCannotHoldAreLeftOutWithTheirReason) {
    FileEntries added = {Entry("/d/ok.txt"), Entry("/d/*"),          Entry("/d/CON.txt"),
                         Entry("/d/trail."), Entry("/d/${APP}.txt"), Entry("/d/last.txt")};
    const std::vector<LeftOutFile> leftOut = KeepAddableEntries({}, added);
    EXPECT_EQ(added, (FileEntries{Entry("/d/ok.txt"), Entry("/d/last.txt")}));
    ASSERT_EQ(leftOut.size(), 4u);
    EXPECT_EQ(leftOut[0].path, "/d/*");
    EXPECT_NE(leftOut[0].reason.find("contains \"*\""), std::string::npos);
    EXPECT_NE(leftOut[1].reason.find("reserved by Windows"), std::string::npos);
    EXPECT_NE(leftOut[2].reason.find("ends in a dot"), std::string::npos);
    EXPECT_NE(leftOut[3].reason.find("\"${\""), std::string::npos);
}

// A whole tree added again over itself adds nothing, however large.
TEST(KeepAddableEntries, ATreeAddedAgainAddsNothing) {
    // Comparing each added row with each listed one could take 400 million comparisons (20000
    // times 20000), so a slow lookup shows up here.
    FileEntries files;
    for (int i = 0; i < 20000; ++i) {
        files.push_back(Entry("/d/f" + std::to_string(i), i % 2 == 0 ? "" : "sub"));
    }
    FileEntries added = files;
    EXPECT_EQ(KeepAddableEntries(files, added).size(), files.size());
    EXPECT_TRUE(added.empty());
}

} // namespace
} // namespace quarix
