/*
 * Turns a typed folder into the stored form, or into a sentence saying why it is refused.
 * NormalizeDestinationFolder first rejects absolute forms, then drops the install folder variable,
 * then checks and copies one component at a time. JoinFolders puts two such folders together
 * without checking them again.
 */
#include "model/DestinationFolder.h"

#include "model/LabelledRows.h"

namespace quarix {

namespace {

constexpr std::string_view kExample = "give a folder below the installation folder, such as "
                                      "\"platforms\".";

constexpr std::string_view kInstallFolderVariable = "$INSTDIR";

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

FolderCheck NormalizeDestinationFolder(std::string_view typed) {
    // Must come before the variable is dropped, since "$INSTDIR\bin" then leaves "\bin", which
    // would be refused here. This test also catches network paths, as they begin with two
    // separators.
    if (!typed.empty() && IsSeparator(typed.front())) {
        return {{},
                "The folder " + InDoubleQuotes(typed) + " is an absolute path; " +
                    std::string(kExample)};
    }
    // No separator is needed after the colon, so "C:bin" is refused as well as "C:\bin".
    if (typed.size() >= 2 && IsAsciiLetter(typed[0]) && typed[1] == ':') {
        return {{},
                "The folder " + InDoubleQuotes(typed) + " names a drive; " + std::string(kExample)};
    }
    // NSIS scripts name a folder below the install folder as "$INSTDIR\folder": that is
    // the folder meant, not one named "$INSTDIR".
    if (SameLabel(typed.substr(0, kInstallFolderVariable.size()), kInstallFolderVariable) &&
        (typed.size() == kInstallFolderVariable.size() ||
         IsSeparator(typed[kInstallFolderVariable.size()]))) {
        // Dropped only when the text ends there or a separator follows, so "$INSTDIRx" stays an
        // ordinary name.
        typed.remove_prefix(kInstallFolderVariable.size());
    }
    FolderCheck check;
    check.folder.reserve(typed.size());
    size_t at = 0;
    while (at < typed.size()) {
        size_t end = at;
        while (end < typed.size() && !IsSeparator(typed[end])) {
            ++end;
        }
        const std::string_view name = typed.substr(at, end - at);
        at = end + 1;
        if (name.empty()) {
            continue; // a doubled or trailing separator
        }
        if (name == "..") {
            return {{},
                    "The folder " + InDoubleQuotes(typed) +
                        " would lead out of the installation folder."};
        }
        std::string refusal = FolderNameRefusal(name);
        if (!refusal.empty()) {
            return {{}, std::move(refusal)};
        }
        // The separator goes in only between accepted names, so "a//b/" becomes "a\b" with none at
        // either end.
        if (!check.folder.empty()) {
            check.folder += '\\';
        }
        check.folder += name;
    }
    return check;
}

std::string JoinFolders(std::string_view parent, std::string_view folder) {
    if (parent.empty()) {
        return std::string(folder);
    }
    if (folder.empty()) {
        return std::string(parent);
    }
    std::string joined;
    joined.reserve(parent.size() + 1 + folder.size());
    joined += parent;
    joined += '\\';
    joined += folder;
    return joined;
}

} // namespace quarix
