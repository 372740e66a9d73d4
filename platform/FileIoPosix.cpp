#include "platform/FileIo.h"

#include "platform/BufferedWrite.h"
#include "platform/PlatformError.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>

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

// Writes the new text over the old from its first byte and cuts the file to the new
// length only once the whole text is written, then flushes it. The file keeps its
// inode, mode and links. A failure part way leaves a damaged file, so this is only
// the way out where no temporary file can be made; it is reported all the same.
void WriteInPlace(const std::string& target, const std::string& path,
                  const std::function<void(const ByteSink&)>& produce) {
    const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        throw CannotCreateFile(path);
    }
    const std::optional<std::uint64_t> length =
        WriteThroughBuffer(produce, [fd](std::string_view bytes) { return WriteAll(fd, bytes); });
    bool ok = length.has_value() && ::ftruncate(fd, static_cast<off_t>(*length)) == 0;
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        throw CannotCreateFile(path);
    }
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
                        NewFilesInFolder folder) {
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
    const int fd = folder == NewFilesInFolder::Refused ? -1 : ::mkstemp(temp.data());
    if (fd < 0) {
        const bool refused =
            folder == NewFilesInFolder::Refused || errno == EACCES || errno == EPERM;
        if (exists && refused) {
            WriteInPlace(target, path, produce);
            return;
        }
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
    ok = ok && WriteThroughBuffer(produce, [fd](std::string_view bytes) {
                   return WriteAll(fd, bytes);
               }).has_value();
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok || ::rename(temp.c_str(), target.c_str()) != 0) {
        ::unlink(temp.c_str());
        throw CannotCreateFile(path);
    }
}

} // namespace quarix
