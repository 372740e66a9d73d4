/*
 * Decides whether a file or folder name can be used on Windows and in the script, and words the
 * reason when it cannot. Empty text means the name is accepted. File and folder names share
 * NameRefusal, which reports the first broken rule it meets, so the order of its checks decides
 * the message. AddedFileRefusal first cuts a path down to its last part.
 */
#include "model/WindowsNameRules.h"

#include "model/LabelledRows.h"
#include "platform/FileIo.h"

#include <array>

namespace quarix {

// Built step by step: GCC 12's optimiser misreads "\"" + text + "\"" as an overlapping copy.
std::string InDoubleQuotes(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '"';
    quoted += text;
    quoted += '"';
    return quoted;
}

namespace {

// The rules shared by file and folder names; `what` is "file" or "folder".
std::string NameRefusal(std::string_view what, std::string_view name) {
    const std::string subject = "The " + std::string(what) + " name " + InDoubleQuotes(name);
    for (const char c : name) {
        // IsForbiddenInWindowsName refuses these characters too; testing them first gives them a
        // message that does not quote the character by itself.
        if (static_cast<unsigned char>(c) < 32) {
            return subject + " contains a control character, which Windows does not allow in "
                             "names.";
        }
        if (IsForbiddenInWindowsName(c)) {
            return subject + " contains " + InDoubleQuotes(std::string_view(&c, 1)) +
                   ", which Windows does not allow in names.";
        }
    }
    // This has to come before the calls of back(), which are undefined on empty text.
    if (name.empty()) {
        return "A " + std::string(what) + " name cannot be empty.";
    }
    if (name.back() == '.') {
        return subject + " ends in a dot, which Windows does not allow.";
    }
    if (name.back() == ' ') {
        return subject + " ends in a blank, which Windows does not allow.";
    }
    if (IsWindowsDeviceName(name)) {
        return subject + " is reserved by Windows for a device.";
    }
    if (name.size() > kLongestWindowsName) {
        return subject + " is " + std::to_string(name.size()) +
               " bytes long, more than the 255 Windows allows.";
    }
    if (name.find("${") != std::string_view::npos) {
        return subject + " contains \"${\", which makensis would read as the start of a "
                         "define's name.";
    }
    return {};
}

} // namespace

bool IsForbiddenInWindowsName(char c) {
    // Where char is signed, the bytes of non-ASCII letters are negative and would count as below
    // 0x20 without this cast.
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

bool IsWindowsDeviceName(std::string_view name) {
    // Only the part before the first dot counts, so "NUL.tar.gz" is a device name as well. Without
    // a dot, find returns npos and substr takes the whole name.
    const std::string_view stem = name.substr(0, name.find('.'));
    static constexpr std::array<std::string_view, 4> kDevices = {"CON", "PRN", "AUX", "NUL"};
    for (const std::string_view device : kDevices) {
        if (SameLabel(stem, device)) {
            return true;
        }
    }
    // The length test comes first so that stem[3] exists. "COM1" is reserved, while "COM0" and
    // "COM10" are not matched.
    return stem.size() == 4 &&
           (SameLabel(stem.substr(0, 3), "COM") || SameLabel(stem.substr(0, 3), "LPT")) &&
           stem[3] >= '1' && stem[3] <= '9';
}

std::string FolderNameRefusal(std::string_view name) {
    // The trailing dot rule would refuse ".." as well, but with a less fitting reason.
    if (name == "..") {
        return "The folder " + InDoubleQuotes(name) + " would lead out of the installation folder.";
    }
    return NameRefusal("folder", name);
}

std::string FileNameRefusal(std::string_view name) {
    return NameRefusal("file", name);
}

std::string_view NativeFileName(std::string_view path) {
    size_t at = path.size();
    // A path without a separator is returned whole; one that ends in a separator gives an empty
    // name, which FileNameRefusal refuses.
    while (at > 0 && path[at - 1] != '/' && path[at - 1] != kPathSeparator) {
        --at;
    }
    return path.substr(at);
}

std::string AddedFileRefusal(std::string_view path) {
    return FileNameRefusal(NativeFileName(path));
}

} // namespace quarix
