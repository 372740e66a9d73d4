/*
 * Lists the language files of an NSIS data folder and turns their names into a sorted list of
 * languages.
 */
#include "platform/NsisLanguages.h"

#include "platform/FileIo.h"
#include "platform/FolderListing.h"

#include <algorithm>

namespace quarix {

namespace {

constexpr std::string_view kLanguageFileExtension = ".nsh";

// Windows keeps the extension in any letter case.
bool EndsWithExtension(std::string_view name) {
    // A file named just ".nsh" is refused too, so no language name is empty.
    if (name.size() <= kLanguageFileExtension.size()) {
        return false;
    }
    const std::string_view end = name.substr(name.size() - kLanguageFileExtension.size());
    // Only the file name's letters are lowered ('N', 78, becomes 'n', 110), so the constant must
    // stay in lower case.
    return std::equal(
        end.begin(), end.end(), kLanguageFileExtension.begin(),
        [](char c, char lower) { return (c >= 'A' && c <= 'Z' ? c + 32 : c) == lower; });
}

} // namespace

std::vector<std::string> ModernUiLanguages(const std::string& nsisDataDir) {
    std::vector<std::string> languages;
    // Without this check the path would start at the separator.
    if (nsisDataDir.empty()) {
        return languages;
    }
    std::string folder = nsisDataDir;
    folder += kPathSeparator;
    folder += "Contrib";
    folder += kPathSeparator;
    folder += "Language files";
    FolderListing listing;
    if (!ListFolder(folder, listing)) {
        return languages;
    }
    for (const std::string& name : listing.files) {
        if (EndsWithExtension(name)) {
            // "German.nsh" has 10 characters; the first 6 remain.
            languages.push_back(name.substr(0, name.size() - kLanguageFileExtension.size()));
        }
    }
    std::sort(languages.begin(), languages.end());
    return languages;
}

} // namespace quarix
