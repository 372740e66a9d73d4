#include "platform/FileIo.h"

#include "platform/PlatformError.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>

namespace quarix {
namespace {

using testing::ReadBytes;
using testing::TempDir;

TEST(WriteFileReplacing, RefusesMissingFoldersAndFoldersAtThePath) {
    TempDir dir;
    const std::string missing = dir.File("missing/x.nsi");
    try {
        WriteFileReplacing(missing, "x");
        FAIL() << "no error";
    } catch (const PlatformError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Cannot create file " + missing + ". ", 0), 0u)
            << "the path, then the system's reason: " << e.what();
    }
    std::filesystem::create_directory(dir.File("folder.nsi"));
    EXPECT_THROW(WriteFileReplacing(dir.File("folder.nsi"), "x"), PlatformError);
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("folder.nsi")));
    EXPECT_THROW(WriteFileReplacing("", "x"), PlatformError);
}

TEST(WriteFileReplacing, PiecesOfEverySizeArriveInOrder) {
    TempDir dir;
    const std::string path = dir.File("pieces.nsi");
    std::string expected;
    WriteFileReplacing(path, [&](const ByteSink& sink) {
        // Small pieces past the buffer's size, then one larger than the buffer.
        for (int i = 0; i < 200000; ++i) {
            const std::string piece = std::to_string(i) + "\r\n";
            expected += piece;
            sink(piece);
        }
        const std::string large(3 << 20, 'L');
        expected += large;
        sink(large);
        sink("end");
        expected += "end";
    });
    EXPECT_EQ(ReadBytes(path), expected);
    EXPECT_EQ(ReadWholeFile(path), expected);
}

TEST(ReadWholeFile, ReadsBytesAndRefusesWhatIsNotAFile) {
    TempDir dir;
    const std::string bytes("a\0b\r\n\xFF", 6);
    EXPECT_EQ(ReadWholeFile(dir.Write("f", bytes)), bytes);
    EXPECT_THROW(ReadWholeFile(dir.File("none")), PlatformError);
    EXPECT_THROW(ReadWholeFile(dir.Path()), PlatformError);
    EXPECT_TRUE(RegularFileExists(dir.File("f")));
    EXPECT_FALSE(RegularFileExists(dir.Path()));
    EXPECT_FALSE(RegularFileExists(dir.File("none")));
}

// A writable file in a folder that takes no new files is written in place: whole, cut
// to the new length, in the same file (a hard link to it shows the new text too), and
// no temporary file is left. A missing file cannot be made there.
TEST(WriteFileReplacing, WhereTheFolderRefusesNewFilesTheFileIsWrittenInPlace) {
    TempDir dir;
    const std::string path = dir.Write("project.nsi", std::string(5000, 'o'));
    const std::string link = dir.File("hard link.nsi");
    std::filesystem::create_hard_link(NativePath(path), NativePath(link));
    const auto writeInPlace = [](const std::string& target, const std::string& text) {
        WriteFileReplacing(
            target,
            [&](const ByteSink& sink) {
                // Pieces around the writer's buffer size, so each path of it is taken.
                for (size_t at = 0; at < text.size(); at += 700000) {
                    sink(std::string_view(text).substr(at, 700000));
                }
            },
            NewFilesInFolder::Refused);
    };

    writeInPlace(path, "short\r\n"); // the old tail is cut
    EXPECT_EQ(ReadBytes(path), "short\r\n");
    std::string longer;
    for (int i = 0; longer.size() < (3 << 20); ++i) {
        longer += "File \"C:\\app\\" + std::to_string(i) + ".exe\"\r\n";
    }
    writeInPlace(path, longer);
    EXPECT_EQ(ReadBytes(path), longer);
    EXPECT_EQ(ReadBytes(link), longer);
    writeInPlace(path, "");
    EXPECT_EQ(ReadBytes(path), "");
    const auto entries = std::filesystem::directory_iterator(NativePath(dir.Path()));
    EXPECT_EQ(std::distance(begin(entries), end(entries)), 2) << "no temporary file";

    const std::string fresh = dir.File("new.nsi");
    EXPECT_THROW(writeInPlace(fresh, "x"), PlatformError);
    EXPECT_FALSE(std::filesystem::exists(NativePath(fresh)));
}

// What the window remembers of the file it opened: the same bytes written again count
// as unchanged, other bytes as changed, and a file that is gone holds nothing to lose.
TEST(FileStamp, TellsAnotherProgramsChangeFromTheSameText) {
    TempDir dir;
    const std::string path = dir.Write("project.nsi", "text");
    const FileStamp opened = ReadFileStamp(path);
    ASSERT_TRUE(opened.exists);
    EXPECT_EQ(opened.size, 4u);
    WriteFileReplacing(path, "text");
    EXPECT_FALSE(ChangedSince(opened, ReadFileStamp(path)));
    WriteFileReplacing(path, "texT");
    EXPECT_TRUE(ChangedSince(opened, ReadFileStamp(path)));
    std::filesystem::remove(NativePath(path));
    EXPECT_FALSE(ReadFileStamp(path).exists);
    EXPECT_FALSE(ChangedSince(opened, ReadFileStamp(path)));
    EXPECT_FALSE(ChangedSince(FileStamp{}, ReadFileStamp(dir.Write("new.nsi", "x"))));
}

} // namespace
} // namespace quarix
