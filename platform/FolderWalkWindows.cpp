#include "platform/FolderListing.h"

#include "platform/AnsiText.h"
#include "platform/FileIo.h"

#include <filesystem>
#include <system_error>

namespace quarix {

namespace fs = std::filesystem;

namespace {

std::string KeyOf(const fs::path& path) {
    std::error_code error;
    return AnsiFromWide(fs::canonical(path, error).wstring());
}

} // namespace

// Names are ANSI text, as every path is on Windows.
bool ListFolder(const std::string& path, FolderListing& listing) {
    std::error_code error;
    const fs::path folder = NativePath(path);
    fs::directory_iterator entries(folder, error);
    if (error) {
        return false;
    }
    listing.key = KeyOf(folder);
    for (; entries != fs::directory_iterator(); entries.increment(error)) {
        const fs::directory_entry& entry = *entries;
        std::string name = AnsiFromWide(entry.path().filename().wstring());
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

} // namespace quarix
