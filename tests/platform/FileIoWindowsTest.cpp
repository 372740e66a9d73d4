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
void ExpectRefusedAndUnchanged(const TempDir& dir, const std::string& path, const std::string& old,
                               NewFilesInFolder folder) {
    try {
        WriteFileReplacing(
            path, [](const ByteSink& sink) { sink("new text"); }, folder);
        ADD_FAILURE() << "no error";
    } catch (const PlatformError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Cannot create file " + path + ". ", 0), 0u)
            << "the path, then the system's reason: " << e.what();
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

// A file that another program holds open, as an editor does, or that is read-only, is
// refused with the error naming it and keeps its bytes, whether the folder takes new
// files or the file is written in place.
TEST(WriteFileReplacingOnWindows, AFileHeldOpenOrReadOnlyKeepsItsBytes) {
    for (const NewFilesInFolder folder : {NewFilesInFolder::Tried, NewFilesInFolder::Refused}) {
        SCOPED_TRACE(folder == NewFilesInFolder::Tried ? "new files tried" : "written in place");
        TempDir dir;
        const std::string old = "old\r\ncontent\r\n";
        const std::string path = dir.Write("project.nsi", old);
        const std::wstring widePath = WideFromAnsi(path);
        // As an editor holds it: others may read, but not write, rename or delete it.
        const HANDLE held = ::CreateFileW(widePath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        ExpectRefusedAndUnchanged(dir, path, old, folder);
        ::CloseHandle(held);

        ASSERT_TRUE(::SetFileAttributesW(widePath.c_str(), FILE_ATTRIBUTE_READONLY));
        ExpectRefusedAndUnchanged(dir, path, old, folder);
        EXPECT_NE(::GetFileAttributesW(widePath.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);

        ASSERT_TRUE(::SetFileAttributesW(widePath.c_str(), FILE_ATTRIBUTE_NORMAL));
        WriteFileReplacing(
            path, [](const ByteSink& sink) { sink("new"); }, folder);
        EXPECT_EQ(ReadBytes(path), "new") << "once the file is free, it works";
    }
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
