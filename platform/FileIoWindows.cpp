#include "platform/FileIo.h"

#include "platform/PlatformError.h"

#include <filesystem>
#include <fstream>

namespace quarix {

namespace fs = std::filesystem;

namespace {

// Writes the new text over the old from its first byte and cuts the file to the new
// length only once the whole text is written. For a folder that takes no new files.
void WriteInPlace(const std::string& path, const std::function<void(const ByteSink&)>& produce) {
    std::uintmax_t length = 0;
    {
        std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
        if (out) {
            produce([&](std::string_view piece) {
                out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
                length += piece.size();
            });
        }
        if (!out || !out.flush()) {
            throw CannotCreateFile(path);
        }
    }
    std::error_code ec;
    fs::resize_file(path, length, ec);
    if (ec) {
        throw CannotCreateFile(path);
    }
}

} // namespace

void WriteFileReplacing(const std::string& path,
                        const std::function<void(const ByteSink&)>& produce,
                        NewFilesInFolder folder) {
    std::error_code ec;
    if (path.empty() || fs::is_directory(path, ec)) {
        throw CannotCreateFile(path);
    }
    const bool exists = fs::exists(path, ec);
    if (exists &&
        (fs::status(path, ec).permissions() & fs::perms::owner_write) == fs::perms::none) {
        throw CannotCreateFile(path);
    }
    const std::string temp = path + ".quarix-tmp";
    {
        std::ofstream out;
        if (folder != NewFilesInFolder::Refused) {
            out.open(temp, std::ios::binary | std::ios::trunc);
        }
        if (!out.is_open() && exists) {
            WriteInPlace(path, produce);
            return;
        }
        if (out) {
            produce([&](std::string_view piece) {
                out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
            });
        }
        if (!out || !out.flush()) {
            out.close();
            fs::remove(temp, ec);
            throw CannotCreateFile(path);
        }
    }
    fs::rename(temp, path, ec);
    if (ec) {
        fs::remove(temp, ec);
        throw CannotCreateFile(path);
    }
}

} // namespace quarix
