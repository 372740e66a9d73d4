#include "platform/FileIo.h"

#include "platform/PlatformError.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quarix {

namespace fs = std::filesystem;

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

void WriteFileReplacing(const std::string& path,
                        const std::function<void(const ByteSink&)>& produce) {
    if (path.empty()) {
        throw CannotCreateFile(path);
    }
    const std::string target = ResolveTarget(path);

    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && (S_ISDIR(existing.st_mode) || ::access(target.c_str(), W_OK) != 0)) {
        throw CannotCreateFile(path);
    }

    std::string temp = target + ".quarix-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        throw CannotCreateFile(path);
    }
    // The new file keeps the old one's mode, or gets the usual mode of a new file.
    mode_t mode = 0666;
    if (exists) {
        mode = existing.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    bool ok = ::fchmod(fd, mode) == 0;
    {
        // Pieces gather in a buffer of fixed size; after the first failed write the
        // rest is skipped.
        constexpr size_t kBufferSize = 1 << 20;
        std::string buffer;
        buffer.reserve(kBufferSize);
        const auto flush = [&] {
            ok = ok && WriteAll(fd, buffer);
            buffer.clear();
        };
        produce([&](std::string_view piece) {
            if (buffer.size() + piece.size() > kBufferSize) {
                flush();
                if (piece.size() > kBufferSize) {
                    ok = ok && WriteAll(fd, piece);
                    return;
                }
            }
            buffer += piece;
        });
        flush();
    }
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok || ::rename(temp.c_str(), target.c_str()) != 0) {
        ::unlink(temp.c_str());
        throw CannotCreateFile(path);
    }
}

} // namespace quarix
