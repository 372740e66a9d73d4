/*
 * Splits paths purely as text. One backward scan finds the last delimiter, and the name, extension
 * and directory are all cut from that position. The name and extension come back as views into the
 * caller's text, so they must not outlive it.
 */
#include "model/PathParts.h"

namespace quarix {

namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

size_t LastDelimiter(std::string_view path) {
    for (size_t i = path.size(); i > 0; --i) {
        if (IsPathDelimiter(path[i - 1])) {
            return i - 1;
        }
    }
    return std::string_view::npos;
}

} // namespace

bool IsPathDelimiter(char c) {
    return IsSeparator(c) || c == ':';
}

std::string_view FileNamePart(std::string_view path) {
    const size_t at = LastDelimiter(path);
    return at == std::string_view::npos ? path : path.substr(at + 1);
}

std::string_view ExtensionPart(std::string_view path) {
    const std::string_view name = FileNamePart(path);
    const size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

std::string DirectoryPart(std::string_view path) {
    const size_t at = LastDelimiter(path);
    if (at == std::string_view::npos) {
        return {};
    }
    size_t keep = at + 1;
    // "C:\app\a" is cut to "C:\app", but "C:\a" keeps its separator and gives "C:\". For "C:a" the
    // delimiter is the colon, which stays.
    if (at > 0 && IsSeparator(path[at]) && !IsPathDelimiter(path[at - 1])) {
        keep = at;
    }
    return std::string(path.substr(0, keep));
}

std::string PathBelowFolder(std::string_view path, std::string_view folder) {
    // Stopping at one character keeps "/" from being stripped to nothing.
    while (folder.size() > 1 && IsSeparator(folder.back())) {
        folder.remove_suffix(1);
    }
    // The length test also keeps path[folder.size()] below within range.
    if (folder.empty() || path.size() <= folder.size() + 1 || !path.starts_with(folder)) {
        return std::string(path);
    }
    // "C:\\" and "/" end in their separator already.
    const size_t below = IsSeparator(folder.back()) ? folder.size() : folder.size() + 1;
    if (below == folder.size() + 1 && !IsSeparator(path[folder.size()])) {
        return std::string(path); // "C:\\apps" is not below "C:\\app"
    }
    return std::string(path.substr(below));
}

} // namespace quarix
