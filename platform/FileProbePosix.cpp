/*
 * Opens a path read-only, judges or reads it through that one descriptor, and closes it before
 * returning. Failed system calls come back as a state or an empty string. The compiler path is
 * worked out from text alone.
 */
#include "platform/FileProbe.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quarix {

FileState ProbeFile(const std::string& path) {
    if (path.empty()) {
        return FileState::Missing;
    }
    // Non-blocking, so that a pipe does not wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return errno == ENOENT || errno == ENOTDIR ? FileState::Missing : FileState::Unreadable;
    }
    struct stat status {};
    const bool known = ::fstat(fd, &status) == 0;
    ::close(fd);
    if (!known) {
        return FileState::Unreadable;
    }
    // A folder opens read-only without error here, so its mode has to tell it from a file.
    if (S_ISDIR(status.st_mode)) {
        return FileState::Folder;
    }
    return S_ISREG(status.st_mode) ? FileState::Readable : FileState::NotRegular;
}

std::string ReadFileStart(const std::string& path, size_t count) {
    std::string bytes(count, '\0');
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return {};
    }
    size_t got = 0;
    while (got < count) {
        const ssize_t n = ::read(fd, bytes.data() + got, count - got);
        // A signal can interrupt a read before any byte arrives; that is no end of file, so it is
        // tried again.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    // Asking for 16 bytes of a 5-byte file returns 5.
    bytes.resize(got);
    return bytes;
}

std::string CompilerFilePath(std::string_view path, std::string_view baseFolder) {
    std::string result(path);
    for (char& c : result) {
        if (c == '\\') {
            c = '/';
        }
    }
    // Tested after the separators are turned, so \a.nsh counts as absolute; inc\a.nsh in /src
    // gives /src/inc/a.nsh.
    if (!result.starts_with('/') && !baseFolder.empty()) {
        std::string joined(baseFolder);
        if (!joined.ends_with('/')) {
            joined += '/';
        }
        result = joined + result;
    }
    return result;
}

} // namespace quarix
