#include "platform/FolderListing.h"

#include <cerrno>
#include <string_view>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace quarix {

namespace {

std::string KeyOf(const struct stat& status) {
    return std::to_string(status.st_dev) + ':' + std::to_string(status.st_ino);
}

} // namespace

// The listing goes through readdir, whose entry types spare a stat for almost every
// entry; only links are followed with one.
bool ListFolder(const std::string& path, FolderListing& listing) {
    DIR* dir = ::opendir(path.c_str());
    if (dir == nullptr) {
        return false;
    }
    const int fd = ::dirfd(dir);
    struct stat status {};
    if (::fstat(fd, &status) == 0) {
        listing.key = KeyOf(status);
    }
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        unsigned char type = entry->d_type;
        if (type == DT_UNKNOWN) {
            if (::fstatat(fd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
                continue;
            }
            type = S_ISLNK(status.st_mode)   ? DT_LNK
                   : S_ISDIR(status.st_mode) ? DT_DIR
                   : S_ISREG(status.st_mode) ? DT_REG
                                             : DT_UNKNOWN;
        }
        if (type == DT_REG) {
            listing.files.emplace_back(name);
        } else if (type == DT_DIR) {
            listing.subfolders.push_back({std::string(name), {}});
        } else if (type == DT_LNK) {
            if (::fstatat(fd, entry->d_name, &status, 0) != 0) {
                listing.broken.emplace_back(name);
            } else if (S_ISREG(status.st_mode)) {
                listing.files.emplace_back(name);
            } else if (S_ISDIR(status.st_mode)) {
                listing.subfolders.push_back({std::string(name), KeyOf(status)});
            }
        }
        errno = 0;
    }
    listing.complete = errno == 0;
    ::closedir(dir);
    return true;
}

} // namespace quarix
