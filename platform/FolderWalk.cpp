#include "platform/FolderWalk.h"

#include "platform/FileIo.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace quarix {

namespace {

namespace fs = std::filesystem;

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

struct Subfolder {
    std::string name;
    bool isLink = false;
};

class Walker {
public:
    explicit Walker(FolderWalkResult& result) : result_(result) {}

    void Walk(const std::string& path, const std::string& folder, fs::path canonical) {
        std::error_code error;
        fs::directory_iterator entries(fs::path(path), error);
        if (error) {
            result_.unreadable.push_back(path);
            return;
        }
        std::vector<std::string> files;
        std::vector<Subfolder> subfolders;
        std::vector<std::string> broken; // links that lead nowhere
        for (; entries != fs::directory_iterator(); entries.increment(error)) {
            const fs::directory_entry& entry = *entries;
            std::string name = entry.path().filename().string();
            const bool isLink = entry.is_symlink(error);
            fs::file_type type = fs::file_type::none;
            if (isLink) {
                type = entry.status(error).type();
                if (error || type == fs::file_type::not_found) {
                    broken.push_back(std::move(name));
                    error.clear();
                    continue;
                }
            } else if (entry.is_regular_file(error)) {
                type = fs::file_type::regular;
            } else if (entry.is_directory(error)) {
                type = fs::file_type::directory;
            }
            if (type == fs::file_type::regular) {
                files.push_back(std::move(name));
            } else if (type == fs::file_type::directory) {
                subfolders.push_back({std::move(name), isLink});
            }
            error.clear();
        }
        if (error) {
            // The listing broke off; what was read so far is kept.
            result_.unreadable.push_back(path);
        }

        std::sort(broken.begin(), broken.end(), NameBefore);
        for (const std::string& name : broken) {
            result_.unreadable.push_back(ChildPath(path, name));
        }
        std::sort(files.begin(), files.end(), NameBefore);
        for (const std::string& name : files) {
            result_.files.push_back({ChildPath(path, name), folder});
        }
        std::sort(subfolders.begin(), subfolders.end(), [](const Subfolder& a, const Subfolder& b) {
            return NameBefore(a.name, b.name);
        });
        onTheWay_.push_back(canonical);
        for (const Subfolder& subfolder : subfolders) {
            const std::string subPath = ChildPath(path, subfolder.name);
            fs::path subCanonical = canonical / subfolder.name;
            if (subfolder.isLink) {
                subCanonical = fs::canonical(fs::path(subPath), error);
                if (error) {
                    result_.unreadable.push_back(subPath);
                    error.clear();
                    continue;
                }
                if (std::find(onTheWay_.begin(), onTheWay_.end(), subCanonical) !=
                    onTheWay_.end()) {
                    continue; // a loop
                }
            }
            Walk(subPath, ChildFolder(folder, subfolder.name), std::move(subCanonical));
        }
        onTheWay_.pop_back();
    }

private:
    FolderWalkResult& result_;
    std::vector<fs::path> onTheWay_; // the real paths of the folders above the current one
};

} // namespace

FolderWalkResult WalkFolder(const std::string& folder) {
    FolderWalkResult result;
    std::error_code error;
    fs::path canonical = fs::canonical(fs::path(folder), error);
    if (error) {
        result.unreadable.push_back(folder);
        return result;
    }
    Walker(result).Walk(folder, {}, std::move(canonical));
    return result;
}

bool IsFolder(const std::string& path) {
    std::error_code error;
    return fs::is_directory(fs::path(path), error);
}

} // namespace quarix
