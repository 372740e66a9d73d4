#include "platform/FolderWalk.h"

#include "platform/AsciiText.h"
#include "platform/FileIo.h"
#include "platform/FolderListing.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>
#include <unordered_set>

namespace quarix {

namespace {

// Letters without regard to case first, so "Readme" sorts beside "readme"; the bytes
// decide between names equal but for case.
bool NameBefore(const std::string& a, const std::string& b) {
    const size_t shorter = std::min(a.size(), b.size());
    for (size_t i = 0; i < shorter; ++i) {
        const unsigned char left = FoldAsciiLetter(a[i]);
        const unsigned char right = FoldAsciiLetter(b[i]);
        if (left != right) {
            return left < right;
        }
    }
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

// A name inside a folder below the walked one.
std::string ChildFolder(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + '\\' + name;
}

// The real path itself or one inside it; both are real paths, without links.
bool IsWithin(const std::string& path, const std::string& folder) {
    if (folder.empty() || !path.starts_with(folder)) {
        return false;
    }
    return path.size() == folder.size() || folder.back() == '/' ||
           folder.back() == kPathSeparator || path[folder.size()] == '/' ||
           path[folder.size()] == kPathSeparator;
}

std::vector<std::string> SortedPaths(const std::string& parent, std::vector<std::string>& names) {
    std::sort(names.begin(), names.end(), NameBefore);
    std::vector<std::string> paths;
    paths.reserve(names.size());
    for (const std::string& name : names) {
        paths.push_back(ChildPath(parent, name));
    }
    return paths;
}

void Append(std::vector<std::string>& to, std::vector<std::string> more) {
    to.insert(to.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

class Walker {
public:
    Walker(FolderWalkResult& result, const WalkOptions& options)
        : result_(result), options_(options) {}

    void WalkRoot(const std::string& path) {
        if (std::optional<ResolvedPath> root = ResolvePath(path)) {
            rootRealPath_ = std::move(root->realPath);
        }
        const size_t toldBefore = Told();
        const std::optional<size_t> found = Walk(path, {});
        if (found == 0u && Told() == toldBefore) {
            result_.empty.assign(1, path);
        }
    }

private:
    // Everything told or passed over so far; a branch that adds to it is not merely empty.
    size_t Told() const {
        return result_.unreadable.size() + result_.special.size() +
               result_.linksNotFollowed.size() + passedOver_;
    }

    // The number of files found at and below `path`; nothing when it was not entered.
    std::optional<size_t> Walk(const std::string& path, const std::string& folder) {
        if (StopAsked(options_.control)) {
            return std::nullopt;
        }
        FolderListing listing;
        if (!ListFolder(path, listing)) {
            result_.unreadable.push_back(path);
            return std::nullopt;
        }
        if (listing.onSystemFileSystem) {
            result_.special.push_back(path);
            return std::nullopt;
        }
        if (!entered_.insert(listing.key).second) {
            ++passedOver_; // entered already by another way
            return std::nullopt;
        }
        Append(result_.unreadable, SortedPaths(path, listing.broken));
        if (!listing.complete) {
            result_.unreadable.push_back(path); // what was read so far is kept
        }
        Append(result_.special, SortedPaths(path, listing.special));

        size_t found = listing.files.size();
        CountDone(options_.control, found);
        if (!listing.files.empty()) {
            WalkedFolder& walked = result_.folders.emplace_back();
            walked.folder = folder;
            walked.paths = SortedPaths(path, listing.files);
        }
        if (!options_.subfolders) {
            return found;
        }

        std::sort(listing.subfolders.begin(), listing.subfolders.end(),
                  [](const ListedSubfolder& a, const ListedSubfolder& b) {
                      return NameBefore(a.name, b.name);
                  });
        for (const ListedSubfolder& subfolder : listing.subfolders) {
            const std::string child = ChildPath(path, subfolder.name);
            if (subfolder.isLink && !ShouldFollow(child)) {
                continue;
            }
            const size_t toldBefore = Told();
            const size_t emptyBefore = result_.empty.size();
            const std::optional<size_t> below = Walk(child, ChildFolder(folder, subfolder.name));
            if (!below) {
                continue;
            }
            found += *below;
            if (*below == 0 && Told() == toldBefore) {
                // The whole branch is empty: it is told once, by its top.
                result_.empty.resize(emptyBefore);
                result_.empty.push_back(child);
            }
        }
        return found;
    }

    // A link to a folder inside the walked one adds nothing: that folder is entered by
    // its own path. One leading out is followed only when asked.
    bool ShouldFollow(const std::string& link) {
        const std::optional<ResolvedPath> target = ResolvePath(link);
        if (!target) {
            result_.unreadable.push_back(link); // gone since the listing
            return false;
        }
        if (IsWithin(target->realPath, rootRealPath_) || entered_.contains(target->key)) {
            ++passedOver_;
            return false;
        }
        if (!options_.followLinks) {
            result_.linksNotFollowed.push_back(link);
            return false;
        }
        return true;
    }

    FolderWalkResult& result_;
    const WalkOptions& options_;
    std::string rootRealPath_;
    std::unordered_set<std::string> entered_; // the keys of the folders entered
    size_t passedOver_ = 0; // links and folders not entered, since their folder is elsewhere
};

} // namespace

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

size_t FolderWalkResult::FileCount() const {
    size_t count = 0;
    for (const WalkedFolder& folder : folders) {
        count += folder.paths.size();
    }
    return count;
}

FolderWalkResult WalkFolder(const std::string& folder, const WalkOptions& options) {
    FolderWalkResult result;
    Walker(result, options).WalkRoot(folder);
    return result;
}

bool IsFolder(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_directory(NativePath(path), error);
}

bool IsSameFile(const std::string& a, const std::string& b) {
    const std::optional<ResolvedPath> first = ResolvePath(a);
    const std::optional<ResolvedPath> second = ResolvePath(b);
    return first && second && !first->key.empty() && first->key == second->key;
}

std::string RealPath(const std::string& path) {
    std::optional<ResolvedPath> resolved = ResolvePath(path);
    return resolved ? std::move(resolved->realPath) : std::string();
}

} // namespace quarix
