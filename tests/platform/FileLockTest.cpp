// The writers' lock: one holder at a time, a clear refusal after the wait, and the
// leftovers of killed writes removed by the next holder.
#include "platform/FileLock.h"

#include "platform/FileIo.h"
#include "platform/PlatformError.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <thread>
#include <vector>

namespace quarix {
namespace {

using namespace std::chrono_literals;
using testing::ReadBytes;
using testing::TempDir;

TEST(FileLock, ASecondWriterWaitsThenFailsNamingTheFile) {
    TempDir dir;
    const std::string path = dir.Write("project.nsi", "text");
    {
        const FileLock held = LockFileForWriting(path);
        ASSERT_TRUE(held.Held());
        try {
            LockFileForWriting(path, 100ms);
            FAIL() << "a second holder";
        } catch (const PlatformError& e) {
            EXPECT_EQ(std::string(e.what()), FileLockedText(path));
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos);
        }
    }
    EXPECT_TRUE(LockFileForWriting(path, 100ms).Held()) << "free again once released";
}

// A waiter gets the lock as soon as the holder lets go, within its patience.
TEST(FileLock, AWaiterTakesTheLockWhenTheHolderLetsGo) {
    TempDir dir;
    const std::string path = dir.Write("project.nsi", "text");
    auto held = std::make_unique<FileLock>(LockFileForWriting(path));
    auto waiter = std::async(std::launch::async, [&] { return LockFileForWriting(path, 10s); });
    std::this_thread::sleep_for(100ms);
    held.reset();
    EXPECT_TRUE(waiter.get().Held());
}

// The holder renames a new file over the old one and lets go: the waiter's lock must
// belong to the file now at the path, or a third writer would get in beside it.
TEST(FileLock, AFileReplacedWhileWaitingIsLockedAgainAtThePath) {
    TempDir dir;
    const std::string path = dir.Write("project.nsi", "old");
    auto held = std::make_unique<FileLock>(LockFileForWriting(path));
    auto waiter = std::async(std::launch::async, [&] { return LockFileForWriting(path, 10s); });
    std::this_thread::sleep_for(100ms);
    const std::string replacement = dir.Write("replacement", "new");
    std::filesystem::rename(replacement, path);
    held.reset();
    const FileLock second = waiter.get();
    ASSERT_TRUE(second.Held());
    EXPECT_THROW(LockFileForWriting(path, 100ms), PlatformError);
}

// The holder's own write replaces the file while the lock is held (Windows renames
// nothing over an open file, so its lock must not hold the project open). The write
// is the holder's last step: the next writer may lock the new file at once.
TEST(FileLock, TheHolderReplacesTheFileItLocked) {
    TempDir dir;
    const std::string path = dir.Write("project.nsi", "old");
    const FileLock lock = LockFileForWriting(path);
    WriteFileReplacing(path, "new");
    EXPECT_EQ(ReadBytes(path), "new");
}

TEST(FileLock, NothingToLockWhereNoFileIsYet) {
    TempDir dir;
    EXPECT_FALSE(LockFileForWriting(dir.File("new.nsi"), 100ms).Held());
    EXPECT_FALSE(LockFileForWriting(dir.Path(), 100ms).Held()) << "a folder";
}

// Whoever holds the lock knows no other write is under way: the temporary files of
// this file's earlier writes are leftovers of killed writers, and go. Others stay.
TEST(FileLock, TakingTheLockRemovesTheLeftoversOfKilledWrites) {
    TempDir dir;
    const std::string path = dir.Write("project.nsi", "text");
    dir.Write(".project.nsi.quarix-a1B2c3", "killed");
    dir.Write("project.nsi.quarix-Zz9Yy8", "killed by an earlier version");
    dir.Write(".other.nsi.quarix-a1B2c3", "another file's");
    dir.Write("project.nsi.bak", "a user's copy");
    const FileLock lock = LockFileForWriting(path);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        // Windows holds its lock on a file of its own beside the project.
        if (!entry.path().filename().string().ends_with(".quarix.lock")) {
            names.push_back(entry.path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".other.nsi.quarix-a1B2c3", "project.nsi",
                                               "project.nsi.bak"}));
    EXPECT_EQ(ReadBytes(path), "text");
}

TEST(FileLock, UnfinishedWriteNames) {
    struct Case {
        const char* candidate;
        bool unfinished;
    };
    for (const Case& c : std::initializer_list<Case>{
             {".p.nsi.quarix-Ab12Cd", true},
             {".p.nsi.quarix-1234-7", true}, // the Windows writer's process and count
             {"p.nsi.quarix-Ab12Cd", true},  // an earlier version's
             {".p.nsi.quarix-", false},
             {"p.nsi.quarix-Ab12", false},
             {".q.nsi.quarix-Ab12Cd", false},
             {".p.nsi", false},
             {"p.nsi", false},
             {".p.nsi.quarix-Ab12Cd.nsi", true},
         }) {
        EXPECT_EQ(IsUnfinishedWriteOf("p.nsi", c.candidate), c.unfinished) << c.candidate;
    }
}

} // namespace
} // namespace quarix
