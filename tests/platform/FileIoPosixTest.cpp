// File writing where files have mode bits and a size limit can be lowered.
#include "platform/FileIo.h"

#include "platform/PlatformError.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>

namespace quarix {
namespace {

using testing::ReadBytes;
using testing::TempDir;

size_t EntriesIn(const std::string& folder) {
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) {
        ++count;
    }
    return count;
}

// Lowers the file-size limit so that a write past `bytes` fails as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit lowered = previous_;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

// A file that reports no size, as the kernel's own do, is still read to its end.
TEST(ReadWholeFile, ReadsAFileThatReportsNoSize) {
    const std::string status = ReadWholeFile("/proc/self/status");
    EXPECT_EQ(status.rfind("Name:", 0), 0u);
    EXPECT_NE(status.find("\nPid:"), std::string::npos);
    EXPECT_EQ(status.back(), '\n');
}

TEST(WriteFileReplacing, AWriteThatFailsHalfwayLeavesTheOldFileByteIdentical) {
    TempDir dir;
    const std::string old = "old\r\ncontent\r\n";
    const std::string path = dir.Write("project.nsi", old);
    {
        FileSizeLimit limit(4096);
        EXPECT_THROW(WriteFileReplacing(path, std::string(100000, 'x')), PlatformError);
    }
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_EQ(EntriesIn(dir.Path()), 1u) << "the temporary file is removed";
}

TEST(WriteFileReplacing, ReplacesKeepingTheModeAndWritesThroughSymlinks) {
    TempDir dir;
    const std::string path = dir.Write("a.nsi", "old");
    ::chmod(path.c_str(), 0640);
    WriteFileReplacing(path, "new");
    EXPECT_EQ(ReadBytes(path), "new");
    struct stat st {};
    ::stat(path.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    const std::string link = dir.File("link.nsi");
    std::filesystem::create_symlink(path, link);
    WriteFileReplacing(link, "through the link");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadBytes(path), "through the link");
}

// Written in place, the file stays the same file: its inode and mode.
TEST(WriteFileReplacing, WrittenInPlaceTheFileKeepsItsInodeAndMode) {
    TempDir dir;
    const std::string path = dir.Write("project.nsi", std::string(5000, 'o'));
    ::chmod(path.c_str(), 0640);
    struct stat before {};
    ::stat(path.c_str(), &before);
    WriteFileReplacing(
        path, [](const ByteSink& sink) { sink("short\r\n"); }, NewFilesInFolder::Refused);
    struct stat after {};
    ::stat(path.c_str(), &after);
    EXPECT_EQ(ReadBytes(path), "short\r\n");
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode & 0777, 0640u);
}

// A write in place that fails part way (a full disk) is an error, not a success.
TEST(WriteFileReplacing, WhereTheFolderRefusesNewFilesAFailedWriteIsReported) {
    TempDir dir;
    const std::string path = dir.Write("project.nsi", "old");
    FileSizeLimit limit(4096);
    try {
        WriteFileReplacing(
            path, [](const ByteSink& sink) { sink(std::string(100000, 'x')); },
            NewFilesInFolder::Refused);
        FAIL() << "no error";
    } catch (const PlatformError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot create file " + path);
    }
}

} // namespace
} // namespace quarix
