#include "platform/FolderWalk.h"

#include "platform/AsciiText.h"
#include "platform/FileIo.h"
#include "platform/FolderListing.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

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

class Walker {
public:
    explicit Walker(FolderWalkResult& result) : result_(result) {}

    void Walk(const std::string& path, const std::string& folder) {
        FolderListing listing;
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

        std::sort(listing.subfolders.begin(), listing.subfolders.end(),
                  [](const ListedSubfolder& a, const ListedSubfolder& b) {
                      return NameBefore(a.name, b.name);
                  });
        onTheWay_.push_back(listing.key);
        for (const ListedSubfolder& subfolder : listing.subfolders) {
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

FolderWalkResult WalkFolder(const std::string& folder) {
    FolderWalkResult result;
    Walker(result).Walk(folder, {});
    return result;
}

bool IsFolder(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_directory(NativePath(path), error);
}

} // namespace quarix
