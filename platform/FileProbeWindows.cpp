/*
 * Sorts a path by a status query first and tries to open it only once it is known to be a regular
 * file. Compiler paths are joined as text, without asking the disk. No state is kept between
 * calls.
 */
#include "platform/FileProbe.h"

#include "platform/FileIo.h"

#include <filesystem>
#include <fstream>

namespace quarix {

namespace fs = std::filesystem;

FileState ProbeFile(const std::string& path) {
    if (path.empty()) {
        return FileState::Missing;
    }
    // Paths are ANSI text here, as the A functions read them.
    const fs::path file = NativePath(path);
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (!fs::exists(status)) {
        // A query that failed for another reason, such as denied access, does not prove the file
        // missing.
        return ec && ec != std::errc::no_such_file_or_directory ? FileState::Unreadable
                                                                : FileState::Missing;
    }
    if (fs::is_directory(status)) {
        return FileState::Folder;
    }
    if (!fs::is_regular_file(status)) {
        return FileState::NotRegular;
    }
    return std::ifstream(file, std::ios::binary) ? FileState::Readable : FileState::Unreadable;
}

std::string ReadFileStart(const std::string& path, size_t count) {
    std::ifstream in(NativePath(path), std::ios::binary);
    if (!in) {
        return {};
    }
    std::string bytes(count, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(count));
    // A file shorter than count sets the stream's fail state, yet gcount still tells how many
    // bytes arrived.
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

std::string CompilerFilePath(std::string_view path, std::string_view baseFolder) {
    const bool hasDrive = path.size() >= 2 && path[1] == ':';
    const bool rooted = !path.empty() && (path[0] == '\\' || path[0] == '/');
    // Even C:a.nsh, with no separator after the drive, is returned unchanged; inc\a.nsh in C:\src
    // becomes C:\src\inc\a.nsh.
    if (hasDrive || rooted || baseFolder.empty()) {
        return std::string(path);
    }
    std::string joined(baseFolder);
    if (!joined.ends_with('\\') && !joined.ends_with('/')) {
        joined += '\\';
    }
    return joined + std::string(path);
}

} // namespace quarix
