/*
 * Sorts the entries of one folder into files, subfolders, broken links and special entries, and
 * resolves a path to an identity key and its real path. Both jobs build the key the same way, so a
 * folder reached by two paths gives the same key. Listing first checks which file system holds the
 * folder, then classifies entries by the type readdir reports, and asks stat only for links and
 * unknown types.
 */
#include "platform/FolderListing.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string_view>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#if defined(__linux__)
#include <linux/magic.h>
#include <sys/vfs.h>
#endif

namespace quarix {

namespace {

// Device 2049 and inode 77 give "2049:77"; the colon keeps 1 and 23 apart from 12 and 3.
std::string KeyOf(const struct stat& status) {
    return std::to_string(status.st_dev) + ':' + std::to_string(status.st_ino);
}

#if defined(__linux__)
// The kernel's own file systems: their "files" describe the running system, some never
// end when read, and none is anything to install.
bool IsSystemFileSystem(const struct statfs& fileSystem) {
    switch (static_cast<unsigned long>(fileSystem.f_type)) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEVPTS_SUPER_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case BPF_FS_MAGIC:
    case PSTOREFS_MAGIC:
    case EFIVARFS_MAGIC:
        return true;
    default:
        return false;
    }
}

// A failed query counts as an ordinary file system, so the listing goes on.
bool FolderOnSystemFileSystem(int fd) {
    struct statfs fileSystem {};
    return ::fstatfs(fd, &fileSystem) == 0 && IsSystemFileSystem(fileSystem);
}

// statfs follows links, so this judges the file system of the target, not of the link.
bool FileOnSystemFileSystem(const std::string& path) {
    struct statfs fileSystem {};
    return ::statfs(path.c_str(), &fileSystem) == 0 && IsSystemFileSystem(fileSystem);
}
#else
bool FolderOnSystemFileSystem(int) {
    return false;
}
bool FileOnSystemFileSystem(const std::string&) {
    return false;
}
#endif

} // namespace

// The listing goes through readdir, whose entry types spare a stat for almost every
// entry; only links are followed with one.
bool ListFolder(const std::string& path, FolderListing& listing) {
    DIR* dir = ::opendir(path.c_str());
    if (dir == nullptr) {
        return false;
    }
    // The descriptor belongs to dir: closedir closes it, so it must not be closed separately.
    const int fd = ::dirfd(dir);
    struct stat status {};
    if (::fstat(fd, &status) == 0) {
        listing.key = KeyOf(status);
    }
    // Such a folder counts as listed, with the flag set and no entries read.
    if (FolderOnSystemFileSystem(fd)) {
        listing.onSystemFileSystem = true;
        ::closedir(dir);
        return true;
    }
    // readdir returns null both at the end and on an error, and only errno tells them apart. It is
    // cleared here and after each classified entry, or a dangling link's ENOENT could pass for a
    // failed read.
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        unsigned char type = entry->d_type;
        // Some file systems do not report types. A link must stay a link here, so that the branch
        // for links below decides what it leads to.
        if (type == DT_UNKNOWN) {
            if (::fstatat(fd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
                continue;
            }
            type = S_ISLNK(status.st_mode)   ? DT_LNK
                   : S_ISDIR(status.st_mode) ? DT_DIR
                   : S_ISREG(status.st_mode) ? DT_REG
                                             : DT_FIFO; // any other kind is as special
        }
        if (type == DT_REG) {
            listing.files.emplace_back(name);
        } else if (type == DT_DIR) {
            listing.subfolders.push_back({std::string(name), false});
        } else if (type == DT_LNK) {
            if (::fstatat(fd, entry->d_name, &status, 0) != 0) {
                listing.broken.emplace_back(name);
            } else if (S_ISDIR(status.st_mode)) {
                listing.subfolders.push_back({std::string(name), true});
            } else if (S_ISREG(status.st_mode) &&
                       !FileOnSystemFileSystem(path + '/' + std::string(name))) {
                listing.files.emplace_back(name);
            } else {
                listing.special.emplace_back(name);
            }
        } else {
            listing.special.emplace_back(name);
        }
        errno = 0;
    }
    listing.complete = errno == 0;
    ::closedir(dir);
    return true;
}

std::optional<ResolvedPath> ResolvePath(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    // realpath allocates the text, which may be freed only once resolved has been built from it.
    char* real = ::realpath(path.c_str(), nullptr);
    if (real == nullptr) {
        return std::nullopt;
    }
    ResolvedPath resolved{KeyOf(status), real};
    std::free(real);
    return resolved;
}

} // namespace quarix
