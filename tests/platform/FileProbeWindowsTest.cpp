// What the project check learns about files on Windows, where paths are ANSI text and
// "\" separates.
#include "platform/FileProbe.h"

#include "platform/AnsiText.h"
#include "platform/FileIo.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quarix {
namespace {

TEST(FileProbeOnWindows, TellsFilesFoldersAndMissingPathsApart) {
    const testing::TempDir dir;
    // The euro sign is where the ANSI code page 1252 and Latin-1 differ.
    const std::string name = AnsiFromWide(L"r\u00E9sum\u00E9 \u20AC.txt");
    if (WideFromAnsi(name) != L"r\u00E9sum\u00E9 \u20AC.txt") {
        GTEST_SKIP() << "this code page lacks the letters of the test";
    }
    const std::string file = dir.Path() + "\\" + name;
    WriteFileReplacing(file, "MZ and more");

    EXPECT_EQ(ProbeFile(file), FileState::Readable);
    EXPECT_EQ(ReadFileStart(file, 2), "MZ");
    EXPECT_EQ(ProbeFile(dir.Path()), FileState::Folder);
    EXPECT_EQ(ProbeFile(dir.Path() + "\\missing.txt"), FileState::Missing);
    EXPECT_EQ(ProbeFile(dir.Path() + "\\no folder\\x.txt"), FileState::Missing);
    EXPECT_EQ(ProbeFile(""), FileState::Missing);
    EXPECT_EQ(ReadFileStart(dir.Path() + "\\missing.txt", 2), "");
}

TEST(FileProbeOnWindows, RelativePathsAreTakenFromTheCompilersFolder) {
    EXPECT_EQ(CompilerFilePath("app\\a.exe", "C:\\scripts"), "C:\\scripts\\app\\a.exe");
    EXPECT_EQ(CompilerFilePath("a.exe", "C:\\scripts\\"), "C:\\scripts\\a.exe");
    EXPECT_EQ(CompilerFilePath("D:\\app\\a.exe", "C:\\scripts"), "D:\\app\\a.exe");
    EXPECT_EQ(CompilerFilePath("\\app\\a.exe", "C:\\scripts"), "\\app\\a.exe");
    EXPECT_EQ(CompilerFilePath("a.exe", ""), "a.exe");
}

} // namespace
} // namespace quarix
