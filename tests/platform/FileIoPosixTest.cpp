// File writing where files have mode bits and a size limit can be lowered.
#include "platform/FileIo.h"

#include "platform/PlatformError.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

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

// A write in place that fails part way (a full disk) is an error, not a success, with
// the system's reason. (On a real full disk the room is asked for before the old text
// is touched; a file-size limit only stops the write itself.)
TEST(WriteFileReplacing, WhereTheFolderRefusesNewFilesAFailedWriteIsReported) {
    TempDir dir;
    const std::string path = dir.Write("project.nsi", "old");
    {
        FileSizeLimit limit(4096);
        try {
            WriteFileReplacing(
                path, [](const ByteSink& sink) { sink(std::string(100000, 'x')); },
                NewFilesInFolder::Refused);
            FAIL() << "no error";
        } catch (const PlatformError& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot create file " + path + ". File too large");
        }
    }
}

// A file with a second name keeps it: a replacement would be a new file that only one
// of the names shows, so the write goes in place.
TEST(WriteFileReplacing, AFileWithHardLinksIsWrittenInPlace) {
    TempDir dir;
    const std::string path = dir.Write("project.nsi", "old text, longer than the new");
    const std::string other = dir.File("other name.nsi");
    std::filesystem::create_hard_link(path, other);
    struct stat before {};
    ::stat(path.c_str(), &before);
    WriteFileReplacing(path, "new");
    struct stat after {};
    ::stat(path.c_str(), &after);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_nlink, 2u);
    EXPECT_EQ(ReadBytes(other), "new");
    EXPECT_EQ(EntriesIn(dir.Path()), 2u) << "no temporary file";
}

// Run as root (a build machine saving a user's project), the replacement keeps the
// file's owner, group and mode, so its owner can still read and write it.
TEST(WriteFileReplacing, AReplacementKeepsOwnerGroupAndMode) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can give a file to another user";
    }
    TempDir dir;
    const std::string path = dir.Write("project.nsi", "old");
    ASSERT_EQ(::chown(path.c_str(), 4321, 4322), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0604), 0);
    struct stat before {};
    ::stat(path.c_str(), &before);
    WriteFileReplacing(path, "new");
    struct stat after {};
    ::stat(path.c_str(), &after);
    EXPECT_EQ(ReadBytes(path), "new");
    EXPECT_NE(after.st_ino, before.st_ino) << "replaced, not written in place";
    EXPECT_EQ(after.st_uid, 4321u);
    EXPECT_EQ(after.st_gid, 4322u);
    EXPECT_EQ(after.st_mode & 07777, 0604u);
}

// The temporary file is hidden and named after the target, so a later write can tell
// a killed write's leftover.
TEST(WriteFileReplacing, TheTemporaryFileIsAHiddenFileNamedAfterTheTarget) {
    TempDir dir;
    const std::string path = dir.Write("project.nsi", "old");
    std::vector<std::string> during;
    WriteFileReplacing(path, [&](const ByteSink& sink) {
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
            during.push_back(entry.path().filename().string());
        }
        sink("new");
    });
    std::sort(during.begin(), during.end());
    ASSERT_EQ(during.size(), 2u);
    EXPECT_TRUE(IsUnfinishedWriteOf("project.nsi", during[0])) << during[0];
    EXPECT_EQ(during[0].rfind(".project.nsi.quarix-", 0), 0u) << during[0];
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);
}

// Written in place, the text's first bytes go last: a write that ends part way leaves
// the stand-in at the start, which readers know as unfinished; a whole write has the
// text exactly.
TEST(WriteFileReplacing, InPlaceTheStandInHoldsTheStartUntilTheEnd) {
    TempDir dir;
    const std::string old(3 << 20, 'o');
    const std::string path = dir.Write("project.nsi", old);
    std::string text = "HEAD:";
    while (text.size() < (2 << 20)) {
        text += "a line of the new text\r\n";
    }
    int runs = 0;
    const auto cutAfterTheFirstMegabytes = [&](const ByteSink& sink) {
        ++runs;
        sink(text);
        if (runs > 1) { // the first run only measures the text
            throw std::runtime_error("the writer died here");
        }
    };
    const WriteOptions inPlace{NewFilesInFolder::Refused, "....."};
    EXPECT_THROW(WriteFileReplacing(path, cutAfterTheFirstMegabytes, inPlace), std::runtime_error);
    const std::string left = ReadBytes(path);
    EXPECT_EQ(left.substr(0, 5), ".....");
    EXPECT_EQ(left.substr(5, text.size() - 5), text.substr(5));

    WriteFileReplacing(
        path, [&](const ByteSink& sink) { sink(text); }, inPlace);
    EXPECT_EQ(ReadBytes(path), text);
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);
}

} // namespace
} // namespace quarix
