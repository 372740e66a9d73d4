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

// A writable file in a folder that takes no new files is written in place: whole,
// cut to the new length, in the same file (its inode, mode and hard links stay).
TEST(WriteFileReplacing, WhereTheFolderRefusesNewFilesTheFileIsWrittenInPlace) {
    TempDir dir;
    const std::string path = dir.Write("project.nsi", std::string(5000, 'o'));
    ::chmod(path.c_str(), 0640);
    const std::string link = dir.File("hard link.nsi");
    std::filesystem::create_hard_link(path, link);
    struct stat before {};
    ::stat(path.c_str(), &before);
    const auto writeInPlace = [&](const std::string& text) {
        WriteFileReplacing(
            path,
            [&](const ByteSink& sink) {
                // Pieces around the writer's buffer size, so each path of it is taken.
                for (size_t at = 0; at < text.size(); at += 700000) {
                    sink(std::string_view(text).substr(at, 700000));
                }
            },
            NewFilesInFolder::Refused);
    };

    writeInPlace("short\r\n"); // the old tail is cut
    EXPECT_EQ(ReadBytes(path), "short\r\n");
    std::string longer;
    for (int i = 0; longer.size() < (3 << 20); ++i) {
        longer += "File \"C:\\app\\" + std::to_string(i) + ".exe\"\r\n";
    }
    writeInPlace(longer);
    EXPECT_EQ(ReadBytes(path), longer);
    EXPECT_EQ(ReadBytes(link), longer);
    writeInPlace("");
    EXPECT_EQ(ReadBytes(path), "");

    struct stat after {};
    ::stat(path.c_str(), &after);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode & 0777, 0640u);
    EXPECT_EQ(EntriesIn(dir.Path()), 2u) << "no temporary file";
}

TEST(WriteFileReplacing, WhereTheFolderRefusesNewFilesFailuresAreReported) {
    TempDir dir;
    const auto refused = [](const std::string& path, const std::string& text) {
        WriteFileReplacing(
            path, [&](const ByteSink& sink) { sink(text); }, NewFilesInFolder::Refused);
    };
    // No file to write in place: it cannot be created.
    const std::string fresh = dir.File("new.nsi");
    EXPECT_THROW(refused(fresh, "x"), PlatformError);
    EXPECT_FALSE(std::filesystem::exists(fresh));

    // A write that fails part way (a full disk) is an error, not a success.
    const std::string path = dir.Write("project.nsi", "old");
    FileSizeLimit limit(4096);
    try {
        refused(path, std::string(100000, 'x'));
        FAIL() << "no error";
    } catch (const PlatformError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot create file " + path);
    }
}

} // namespace
} // namespace quarix
