#include "platform/FileIo.h"

#include "platform/BufferedWrite.h"
#include "platform/PlatformError.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quarix {

namespace fs = std::filesystem;

bool FolderIsWritable(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec) && ::access(path.c_str(), W_OK) == 0;
}

namespace {

// Writes all bytes to fd, retrying short writes and interrupted calls.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Closes a descriptor on every way out, a throwing producer's too; Close() reports the
// close's own failure, which can be the first word of a full disk.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int Get() const { return fd_; }
    bool Close() { return ::close(std::exchange(fd_, -1)) == 0; }

private:
    int fd_;
};

std::string Reason(int error) {
    return std::generic_category().message(error);
}

[[noreturn]] void FailToCreate(const std::string& path, int error) {
    throw CannotCreateFile(path, Reason(error));
}

// Reserves the blocks of the new text before a byte of the old one is overwritten, so
// a full disk is found while the file is still whole. The file keeps its size: a text
// padded with zeros would read as the old project with a NUL byte after it. Where the
// system cannot reserve, the write finds out on its own.
int ReserveSpace(int fd, std::uint64_t length) {
#ifdef FALLOC_FL_KEEP_SIZE
    if (length > 0 && ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(length)) != 0) {
        return errno == EOPNOTSUPP || errno == ENOSYS || errno == EINVAL ? 0 : errno;
    }
#else
    (void)fd;
    (void)length;
#endif
    return 0;
}

// Writes the new text over the old from its first byte and cuts the file to the new
// length only once the whole text is written, then flushes it; the text's first bytes
// (the stand-in took their place) go last. The file keeps its inode, owner, mode and
// links. A failure part way leaves a file a reader can tell is unfinished; it is
// reported all the same.
void WriteInPlace(const std::string& target, const std::string& path,
                  const std::function<void(const ByteSink&)>& produce,
                  std::string_view unfinishedHead) {
    Descriptor file(::open(target.c_str(), O_WRONLY | O_CLOEXEC));
    const int fd = file.Get();
    if (fd < 0) {
        FailToCreate(path, errno);
    }
    int error = ReserveSpace(fd, CountBytes(produce));
    std::string head;
    const auto write = [fd, &error](std::string_view bytes) {
        if (!WriteAll(fd, bytes)) {
            error = errno;
            return false;
        }
        return true;
    };
    std::optional<std::uint64_t> length;
    if (error == 0) {
        length = WriteThroughBuffer(WithHeadHeldBack(produce, unfinishedHead, head), write);
    }
    const auto step = [&error](bool done) {
        if (error == 0 && !done) {
            error = errno;
        }
    };
    if (length) {
        step(::ftruncate(fd, static_cast<off_t>(*length)) == 0);
        step(::fsync(fd) == 0);
        if (!head.empty()) {
            step(::pwrite(fd, head.data(), head.size(), 0) == static_cast<ssize_t>(head.size()));
            step(::fsync(fd) == 0);
        }
    }
    step(file.Close());
    if (error != 0) {
        FailToCreate(path, error);
    }
}

// The new file beside the target takes the old one's owner and group; false when this
// user may not give them (another user's file).
bool TakeOwnership(int fd, const struct stat& existing) {
    struct stat made {};
    if (::fstat(fd, &made) != 0) {
        return false;
    }
    if (made.st_uid == existing.st_uid && made.st_gid == existing.st_gid) {
        return true;
    }
    return ::fchown(fd, existing.st_uid, existing.st_gid) == 0;
}

// A symbolic link is replaced through its target, as a plain overwrite would do.
std::string ResolveTarget(const std::string& path) {
    std::error_code ec;
    if (fs::is_symlink(path, ec)) {
        const fs::path resolved = fs::weakly_canonical(path, ec);
        if (!ec) {
            return resolved.string();
        }
    }
    return path;
}

} // namespace

std::filesystem::path NativePath(const std::string& path) {
    return std::filesystem::path(path);
}

std::string PathText(const std::filesystem::path& path) {
    return path.string();
}

void WriteFileReplacing(const std::string& path,
                        const std::function<void(const ByteSink&)>& produce,
                        const WriteOptions& options) {
    if (path.empty()) {
        FailToCreate(path, ENOENT);
    }
    const std::string target = ResolveTarget(path);

    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) {
        FailToCreate(path, EISDIR);
    }
    if (exists && ::access(target.c_str(), W_OK) != 0) {
        FailToCreate(path, errno);
    }
    const auto inPlace = [&] { WriteInPlace(target, path, produce, options.unfinishedHead); };
    // A replacement would be a new file, no longer the one its other names share.
    if (exists && existing.st_nlink > 1) {
        inPlace();
        return;
    }

    std::string temp = UnfinishedWritePrefix(target) + "XXXXXX";
    const int fd = options.folder == NewFilesInFolder::Refused ? -1 : ::mkstemp(temp.data());
    if (fd < 0) {
        const int error = options.folder == NewFilesInFolder::Refused ? EACCES : errno;
        if (exists && (error == EACCES || error == EPERM || error == EROFS)) {
            inPlace();
            return;
        }
        FailToCreate(path, error);
    }
    // The new file keeps the old one's mode, owner and group, or gets the usual mode of
    // a new file.
    mode_t mode = 0666;
    if (exists) {
        mode = existing.st_mode & 07777;
        if (!TakeOwnership(fd, existing)) {
            ::close(fd);
            ::unlink(temp.c_str());
            inPlace();
            return;
        }
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    int error = 0;
    const auto step = [&error](bool done) {
        if (error == 0 && !done) {
            error = errno;
        }
    };
    Descriptor file(fd);
    step(::fchmod(fd, mode) == 0);
    if (error == 0) {
        try {
            step(WriteThroughBuffer(produce, [fd](std::string_view bytes) {
                     return WriteAll(fd, bytes);
                 }).has_value());
        } catch (...) {
            ::unlink(temp.c_str());
            throw;
        }
    }
    step(::fsync(fd) == 0);
    step(file.Close());
    step(error == 0 && ::rename(temp.c_str(), target.c_str()) == 0);
    if (error != 0) {
        ::unlink(temp.c_str());
        FailToCreate(path, error);
    }
}

} // namespace quarix
