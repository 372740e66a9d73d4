#include "platform/FileIo.h"

#include "platform/PlatformError.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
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
        EXPECT_EQ(std::string(e.what()), "Cannot create file " + missing);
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

} // namespace
} // namespace quarix
