#include "model/DestinationFolder.h"

#include "model/LabelledRows.h"

#include <array>

namespace quarix {

namespace {

constexpr std::string_view kExample = "give a folder below the installation folder, such as "
                                      "\"platforms\".";

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// CON, PRN, AUX, NUL, COM1 to COM9 and LPT1 to LPT9 name devices, with any extension.
bool IsDeviceName(std::string_view name) {
    const std::string_view stem = name.substr(0, name.find('.'));
    static constexpr std::array<std::string_view, 4> kDevices = {"CON", "PRN", "AUX", "NUL"};
    for (const std::string_view device : kDevices) {
        if (SameLabel(stem, device)) {
            return true;
        }
    }
    return stem.size() == 4 &&
           (SameLabel(stem.substr(0, 3), "COM") || SameLabel(stem.substr(0, 3), "LPT")) &&
           stem[3] >= '1' && stem[3] <= '9';
}

// Built step by step: GCC 12's optimiser misreads "\"" + text + "\"" as an overlapping copy.
std::string Quoted(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '"';
    quoted += text;
    quoted += '"';
    return quoted;
}

} // namespace

bool IsForbiddenInWindowsName(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20) {
        return true;
    }
    switch (c) {
    case '\\':
    case '/':
    case ':':
    case '*':
    case '?':
    case '"':
    case '<':
    case '>':
    case '|':
        return true;
    default:
        return false;
    }
}

std::string FolderNameRefusal(std::string_view name) {
    const std::string quoted = Quoted(name);
    if (name == "..") {
        return "The folder " + quoted + " would lead out of the installation folder.";
    }
    for (const char c : name) {
        if (static_cast<unsigned char>(c) < 32) {
            return "The folder name " + quoted +
                   " contains a control character, which Windows does not allow in names.";
        }
        if (IsForbiddenInWindowsName(c)) {
            return "The folder name " + quoted + " contains " + Quoted(std::string_view(&c, 1)) +
                   ", which Windows does not allow in names.";
        }
    }
    if (name.empty()) {
        return "A folder name cannot be empty.";
    }
    if (name.back() == '.') {
        return "The folder name " + quoted + " ends in a dot, which Windows does not allow.";
    }
    if (name.back() == ' ') {
        return "The folder name " + quoted + " ends in a blank, which Windows does not allow.";
    }
    if (IsDeviceName(name)) {
        return "The folder name " + quoted + " is reserved by Windows for a device.";
    }
    return {};
}

FolderCheck NormalizeDestinationFolder(std::string_view typed) {
    if (!typed.empty() && IsSeparator(typed.front())) {
        return {{},
                "The folder " + Quoted(typed) + " is an absolute path; " + std::string(kExample)};
    }
    if (typed.size() >= 2 && IsAsciiLetter(typed[0]) && typed[1] == ':') {
        return {{}, "The folder " + Quoted(typed) + " names a drive; " + std::string(kExample)};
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
                    "The folder " + Quoted(typed) + " would lead out of the installation folder."};
        }
        std::string refusal = FolderNameRefusal(name);
        if (!refusal.empty()) {
            return {{}, std::move(refusal)};
        }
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
