#include "platform/FolderWalk.h"

#include "platform/FileIo.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#ifndef _WIN32
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace quarix {

namespace {

struct Subfolder {
    std::string name;
    std::string linkTarget; // for a link: the key of the folder it leads to, else empty
};

// One folder's entries, sorted out.
struct Listing {
    std::string key; // names the folder itself whatever the path to it, to see loops
    std::vector<std::string> files;
    std::vector<Subfolder> subfolders;
    std::vector<std::string> broken; // links that lead nowhere
    bool complete = true;            // false when the listing broke off on the way
};

#ifndef _WIN32

// The listing goes through readdir, whose entry types spare a stat for almost every
// entry; only links are followed with one.
std::string KeyOf(const struct stat& status) {
    return std::to_string(status.st_dev) + ':' + std::to_string(status.st_ino);
}

bool ListFolder(const std::string& path, Listing& listing) {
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

#else

namespace fs = std::filesystem;

std::string KeyOf(const fs::path& path) {
    std::error_code error;
    return fs::canonical(path, error).string();
}

bool ListFolder(const std::string& path, Listing& listing) {
    std::error_code error;
    fs::directory_iterator entries(fs::path(path), error);
    if (error) {
        return false;
    }
    listing.key = KeyOf(path);
    for (; entries != fs::directory_iterator(); entries.increment(error)) {
        const fs::directory_entry& entry = *entries;
        std::string name = entry.path().filename().string();
        std::error_code typeError;
        const bool isLink = entry.is_symlink(typeError);
        const fs::file_type type = entry.status(typeError).type();
        if (isLink && (typeError || type == fs::file_type::not_found)) {
            listing.broken.push_back(std::move(name));
        } else if (type == fs::file_type::regular) {
            listing.files.push_back(std::move(name));
        } else if (type == fs::file_type::directory) {
            listing.subfolders.push_back({std::move(name), isLink ? KeyOf(entry.path()) : ""});
        }
    }
    listing.complete = !error;
    return true;
}

#endif

unsigned char Folded(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 'a' && byte <= 'z' ? static_cast<unsigned char>(byte - 0x20) : byte;
}

// Letters without regard to case first, so "Readme" sorts beside "readme"; the bytes
// decide between names equal but for case.
bool NameBefore(const std::string& a, const std::string& b) {
    const size_t shorter = std::min(a.size(), b.size());
    for (size_t i = 0; i < shorter; ++i) {
        const unsigned char left = Folded(a[i]);
        const unsigned char right = Folded(b[i]);
        if (left != right) {
            return left < right;
        }
    }
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

// A name inside a folder given by its path; a root such as "/" or "C:\" keeps its one
// separator.
std::string ChildPath(const std::string& parent, const std::string& name) {
    std::string joined;
    joined.reserve(parent.size() + 1 + name.size());
    joined += parent;
    if (!parent.empty() && parent.back() != '/' && parent.back() != kPathSeparator) {
        joined += kPathSeparator;
    }
    joined += name;
    return joined;
}

// A name inside a folder below the walked one.
std::string ChildFolder(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + '\\' + name;
}

class Walker {
public:
    explicit Walker(FolderWalkResult& result) : result_(result) {}

    void Walk(const std::string& path, const std::string& folder) {
        Listing listing;
        if (!ListFolder(path, listing)) {
            result_.unreadable.push_back(path);
            return;
        }
        std::sort(listing.broken.begin(), listing.broken.end(), NameBefore);
        for (const std::string& name : listing.broken) {
            result_.unreadable.push_back(ChildPath(path, name));
        }
        if (!listing.complete) {
            result_.unreadable.push_back(path); // what was read so far is kept
        }

        if (!listing.files.empty()) {
            std::sort(listing.files.begin(), listing.files.end(), NameBefore);
            WalkedFolder& walked = result_.folders.emplace_back();
            walked.folder = folder;
            walked.paths.reserve(listing.files.size());
            for (const std::string& name : listing.files) {
                walked.paths.push_back(ChildPath(path, name));
            }
        }

        std::sort(
            listing.subfolders.begin(), listing.subfolders.end(),
            [](const Subfolder& a, const Subfolder& b) { return NameBefore(a.name, b.name); });
        onTheWay_.push_back(listing.key);
        for (const Subfolder& subfolder : listing.subfolders) {
            if (!subfolder.linkTarget.empty() &&
                std::find(onTheWay_.begin(), onTheWay_.end(), subfolder.linkTarget) !=
                    onTheWay_.end()) {
                continue; // a link back to a folder on the way down: a loop
            }
            Walk(ChildPath(path, subfolder.name), ChildFolder(folder, subfolder.name));
        }
        onTheWay_.pop_back();
    }

private:
    FolderWalkResult& result_;
    std::vector<std::string> onTheWay_; // the keys of the folders above the current one
};

} // namespace

size_t FolderWalkResult::FileCount() const {
    size_t count = 0;
    for (const WalkedFolder& folder : folders) {
        count += folder.paths.size();
    }
    return count;
}

FolderWalkResult WalkFolder(const std::string& folder) {
    FolderWalkResult result;
    Walker(result).Walk(folder, {});
    return result;
}

bool IsFolder(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_directory(std::filesystem::path(path), error);
}

} // namespace quarix
