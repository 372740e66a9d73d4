// The lock of a writer that is killed goes with it.
#include "platform/FileLock.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

namespace quarix {
namespace {

using namespace std::chrono_literals;

TEST(FileLockOnPosix, AKilledHolderBlocksNoOne) {
    testing::TempDir dir;
    const std::string path = dir.Write("project.nsi", "text");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The lock lives until the child's end: the child pauses inside this scope, and SIGKILL
        // runs no destructor, so only the system can release it.
        const FileLock lock = LockFileForWriting(path);
        const char held = lock.Held() ? 'y' : 'n';
        (void)!::write(ready[1], &held, 1);
        ::pause();
        ::_exit(0);
    }
    char held = 0;
    // Waits for the child's answer, so the attempt below cannot come before the child has the
    // lock.
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ASSERT_EQ(held, 'y');
    EXPECT_THROW(LockFileForWriting(path, 100ms), std::exception) << "the child holds it";
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // The child has been reaped by now, so its descriptors are closed.
    EXPECT_TRUE(LockFileForWriting(path, 1s).Held());
    ::close(ready[0]);
    ::close(ready[1]);
}

} // namespace
} // namespace quarix
