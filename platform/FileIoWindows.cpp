#include "platform/FileIo.h"

#include "platform/PlatformError.h"

#include <filesystem>
#include <fstream>

namespace quarix {

namespace fs = std::filesystem;

void WriteFileReplacing(const std::string& path,
                        const std::function<void(const ByteSink&)>& produce) {
    std::error_code ec;
    if (path.empty() || fs::is_directory(path, ec)) {
        throw CannotCreateFile(path);
    }
    if (fs::exists(path, ec) &&
        (fs::status(path, ec).permissions() & fs::perms::owner_write) == fs::perms::none) {
        throw CannotCreateFile(path);
    }
    const std::string temp = path + ".quarix-tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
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
