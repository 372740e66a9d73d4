#pragma once

#include <optional>
#include <string>

namespace quarix {

// What a Windows shell link (.lnk) file says about where it leads.
struct ShellLink {
    std::string target;        // the local path it opens (ANSI form of the link info)
    std::string workingFolder; // the folder it starts in, UTF-8; empty when it names none
};

// Reads the link's target and working folder; nothing when the file is missing or is not
// a shell link this reader understands.
std::optional<ShellLink> ReadShellLink(const std::string& path);

} // namespace quarix
