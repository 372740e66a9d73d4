#include "platform/FileIo.h"
#include "platform/FileLock.h"
#include "platform/PlatformError.h"

#include <cerrno>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quarix {

// flock, not fcntl: its lock belongs to the open file, so a second lock of the same
// file waits even within one process, and closing another descriptor of the file
// does not drop it.
struct LockedFile {
    int fd;
};

void LockedFileCloser::operator()(LockedFile* file) const {
    ::close(file->fd);
    delete file;
}

namespace {

enum class Attempt { Locked, Busy, Replaced, Unlockable };

Attempt TryLock(const std::string& path, int fd) {
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        return errno == EWOULDBLOCK || errno == EINTR ? Attempt::Busy : Attempt::Unlockable;
    }
    struct stat held {};
    struct stat there {};
    if (::fstat(fd, &held) != 0 || ::stat(path.c_str(), &there) != 0 ||
        held.st_dev != there.st_dev || held.st_ino != there.st_ino) {
        return Attempt::Replaced;
    }
    return Attempt::Locked;
}

} // namespace

FileLock LockFileForWriting(const std::string& path, std::chrono::milliseconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        // Non-blocking, so a pipe at the path is not waited on; the reader refuses it.
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        struct stat status {};
        if (fd < 0 || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
            if (fd >= 0) {
                ::close(fd);
            }
            // Nothing to lock: the reader or the writer says what is wrong with the path.
            return {};
        }
        switch (TryLock(path, fd)) {
        case Attempt::Locked:
            RemoveUnfinishedWrites(path);
            return FileLock(new LockedFile{fd});
        case Attempt::Unlockable: // a file system without locks: write as before
            ::close(fd);
            return {};
        case Attempt::Replaced:
            ::close(fd);
            continue;
        case Attempt::Busy:
            ::close(fd);
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            throw PlatformError(FileLockedText(path));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

} // namespace quarix
