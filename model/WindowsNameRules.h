#pragma once

#include <string>
#include <string_view>

namespace quarix {

// The text in double quotes, as the refusals show a name.
std::string InDoubleQuotes(std::string_view text);

// The rules a single file or folder name must follow for Windows to hold it, and for
// makensis to read it as it stands.

// A character that a Windows file or folder name cannot hold: \ / : * ? " < > | and
// the control characters.
bool IsForbiddenInWindowsName(char c);

// CON, PRN, AUX, NUL, COM1 to COM9 and LPT1 to LPT9 name devices, with any extension.
bool IsWindowsDeviceName(std::string_view name);

// The longest name, in bytes, that a file or folder may have.
inline constexpr size_t kLongestWindowsName = 255;

// Why Windows cannot hold a folder, or a file, of this one name, or makensis would read
// it as something else (a "${" define); empty when it can. One plain sentence.
std::string FolderNameRefusal(std::string_view name);
std::string FileNameRefusal(std::string_view name);

// The last name of a path as this system's file system sees it: after the last "/" (and,
// where it separates, "\"). A "\" or ":" in it is part of the name on POSIX systems.
std::string_view NativeFileName(std::string_view path);

// Why a file at this path cannot be added to the list because of its name; empty when
// it can.
std::string AddedFileRefusal(std::string_view path);

} // namespace quarix
