// File writing where another program may hold a file open and read-only is an
// attribute, not a mode bit.
#include "platform/FileIo.h"

#include "platform/AnsiText.h"
#include "platform/PlatformError.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <windows.h>

namespace quarix {
namespace {

using testing::ReadBytes;
using testing::TempDir;

// The names in the folder, so that a left-over temporary file shows.
std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(AnsiFromWide(entry.path().filename().wstring()));
    }
    return names;
}

// Expects that writing `path` fails with the error naming it, and that the old file
// and the folder are as they were.
void ExpectRefusedAndUnchanged(const TempDir& dir, const std::string& path,
                               const std::string& old) {
    try {
        WriteFileReplacing(path, "new text");
        ADD_FAILURE() << "no error";
    } catch (const PlatformError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot create file " + path);
    }
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_EQ(NamesIn(dir.Path()), std::vector<std::string>{"project.nsi"});
}

TEST(WriteFileReplacingOnWindows, ReplacesAnExistingFileAndKeepsItsHiddenMark) {
    TempDir dir;
    const std::string path = dir.Write("project.nsi", "old text that is longer");
    ::SetFileAttributesW(WideFromAnsi(path).c_str(), FILE_ATTRIBUTE_HIDDEN);
    WriteFileReplacing(path, "new");
    EXPECT_EQ(ReadBytes(path), "new");
    EXPECT_NE(::GetFileAttributesW(WideFromAnsi(path).c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
    EXPECT_EQ(NamesIn(dir.Path()), std::vector<std::string>{"project.nsi"});
}

TEST(WriteFileReplacingOnWindows, AFileHeldOpenByAnotherProgramKeepsItsBytes) {
    TempDir dir;
    const std::string old = "old\r\ncontent\r\n";
    const std::string path = dir.Write("project.nsi", old);
    // As an editor holds it: others may read, but not write, rename or delete it.
    const HANDLE held = ::CreateFileW(WideFromAnsi(path).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    ExpectRefusedAndUnchanged(dir, path, old);
    ::CloseHandle(held);

    WriteFileReplacing(path, "new");
    EXPECT_EQ(ReadBytes(path), "new") << "once the other program lets go, it works";
}

TEST(WriteFileReplacingOnWindows, AReadOnlyFileIsRefused) {
    TempDir dir;
    const std::string old = "read-only";
    const std::string path = dir.Write("project.nsi", old);
    ASSERT_TRUE(::SetFileAttributesW(WideFromAnsi(path).c_str(), FILE_ATTRIBUTE_READONLY));
    ExpectRefusedAndUnchanged(dir, path, old);
    EXPECT_NE(::GetFileAttributesW(WideFromAnsi(path).c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
}

// A writable file in a folder that takes no new files is written in place: whole, cut
// to the new length, in the same file (a hard link to it shows the new text too).
TEST(WriteFileReplacingOnWindows, WhereTheFolderRefusesNewFilesTheFileIsWrittenInPlace) {
    TempDir dir;
    const std::string path = dir.Write("project.nsi", std::string(5000, 'o'));
    const std::string link = dir.File("hard link.nsi");
    std::filesystem::create_hard_link(NativePath(path), NativePath(link));
    const auto writeInPlace = [&](const std::string& text) {
        WriteFileReplacing(
            path, [&](const ByteSink& sink) { sink(text); }, NewFilesInFolder::Refused);
    };
    writeInPlace("short\r\n"); // the old tail is cut
    EXPECT_EQ(ReadBytes(path), "short\r\n");
    const std::string longer(3 << 20, 'L');
    writeInPlace(longer);
    EXPECT_EQ(ReadBytes(link), longer);
    writeInPlace("");
    EXPECT_EQ(ReadBytes(path), "");
    EXPECT_EQ(NamesIn(dir.Path()), (std::vector<std::string>{"hard link.nsi", "project.nsi"}));

    // No file to write in place: it cannot be created.
    EXPECT_THROW(WriteFileReplacing(
                     dir.File("new.nsi"), [](const ByteSink& sink) { sink("x"); },
                     NewFilesInFolder::Refused),
                 PlatformError);
}

TEST(WriteFileReplacingOnWindows, InPlaceAFileHeldOpenOrReadOnlyKeepsItsBytes) {
    TempDir dir;
    const std::string old = "old\r\ncontent\r\n";
    const std::string path = dir.Write("project.nsi", old);
    const auto writeInPlace = [&] {
        WriteFileReplacing(
            path, [](const ByteSink& sink) { sink("new text"); }, NewFilesInFolder::Refused);
    };
    const HANDLE held = ::CreateFileW(WideFromAnsi(path).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_THROW(writeInPlace(), PlatformError);
    ::CloseHandle(held);
    EXPECT_EQ(ReadBytes(path), old);

    ASSERT_TRUE(::SetFileAttributesW(WideFromAnsi(path).c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_THROW(writeInPlace(), PlatformError);
    EXPECT_EQ(ReadBytes(path), old);
}

// Paths are ANSI text, as the A functions take them: every file function reads a name
// outside ASCII the same way, and the file on disk has that name. The euro sign is where
// code page 1252 and Latin-1 differ, so a path read as Latin-1 would name another file.
TEST(WriteFileReplacingOnWindows, PathsAreAnsiText) {
    const std::wstring wideName = L"caf\u00E9 \u20AC.nsi";
    const std::string name = AnsiFromWide(wideName);
    if (WideFromAnsi(name) != wideName) {
        GTEST_SKIP() << "this code page lacks the letters of the test";
    }
    TempDir dir;
    const std::string path = dir.File(name);
    WriteFileReplacing(path, "text");
    EXPECT_TRUE(RegularFileExists(path));
    EXPECT_EQ(ReadWholeFile(path), "text");
    EXPECT_EQ(NamesIn(dir.Path()), std::vector<std::string>{name});
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(dir.Path()) / wideName));
}

} // namespace
} // namespace quarix
