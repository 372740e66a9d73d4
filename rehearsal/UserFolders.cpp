#include "rehearsal/UserFolders.h"

#include <filesystem>

namespace quarix {

namespace {

namespace fs = std::filesystem;

// The profile folders of a prefix: one per user, Public included.
template <typename Visit> std::string ForEachProfileEntry(const std::string& prefix, Visit visit) {
    std::error_code error;
    for (const auto& user : fs::directory_iterator(prefix + "/drive_c/users", error)) {
        if (user.is_symlink()) {
            // A whole profile that leads elsewhere cannot be made the prefix's own here.
            return "the profile " + user.path().string() + " is a link out of the prefix";
        }
        if (!user.is_directory()) {
            continue;
        }
        std::error_code inner;
        for (const auto& entry : fs::directory_iterator(user.path(), inner)) {
            if (std::string problem = visit(entry); !problem.empty()) {
                return problem;
            }
        }
        if (inner) {
            return "cannot list the profile " + user.path().string() + ": " + inner.message();
        }
    }
    if (error) {
        return "cannot list the profiles of " + prefix + ": " + error.message();
    }
    return {};
}

} // namespace

std::string CutLinksToHome(const std::string& prefix) {
    // wineboot links the profile's Documents, Desktop, Downloads... to the machine's home
    // folder. An uninstaller that deletes there would delete the user's own files, so
    // each link becomes an empty folder of the prefix before anything runs in it.
    return ForEachProfileEntry(prefix, [](const fs::directory_entry& entry) -> std::string {
        if (!entry.is_symlink()) {
            return {};
        }
        std::error_code error;
        const fs::path link = entry.path();
        // remove() on a link removes the link, never what it leads to.
        if (!fs::remove(link, error) || !fs::create_directory(link, error)) {
            return "cannot replace the link " + link.string() + " with a folder: " +
                   (error ? error.message() : std::string("it is still there"));
        }
        return {};
    });
}

bool HasLinksToHome(const std::string& prefix) {
    bool found = false;
    const std::string problem =
        ForEachProfileEntry(prefix, [&found](const fs::directory_entry& entry) -> std::string {
            found = found || entry.is_symlink();
            return {};
        });
    return found || !problem.empty();
}

} // namespace quarix
