#pragma once

#include <string>
#include <string_view>

namespace quarix {

// What a program that reads a file would meet at a path.
enum class FileState {
    Readable,   // a regular file that opens for reading
    Missing,    // nothing there, or a folder on the way is missing
    Folder,     // a folder
    NotRegular, // a device, a pipe or a socket
    Unreadable, // a regular file that does not open for reading
};

// Looks at the path without reading the file's contents. Cheap enough for tens of
// thousands of paths: one open and one status query each.
FileState ProbeFile(const std::string& path);

// Up to `count` bytes from the start of the file; empty when it cannot be read.
std::string ReadFileStart(const std::string& path, size_t count);

// The path a compiler working in `baseFolder` opens for `path`: a relative path is
// taken from that folder, and where "/" is the only separator, "\" is read as one, as
// makensis does there.
std::string CompilerFilePath(std::string_view path, std::string_view baseFolder);

} // namespace quarix
