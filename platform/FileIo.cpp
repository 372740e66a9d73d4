#include "platform/FileIo.h"

#include "platform/PlatformError.h"

#include <filesystem>
#include <fstream>

namespace quarix {

namespace fs = std::filesystem;

std::string ReadWholeFile(const std::string& path) {
    std::error_code ec;
    if (path.empty() || fs::is_directory(path, ec)) {
        throw CannotOpenFile(path);
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw CannotOpenFile(path);
    }
    // Read in large pieces: a byte-wise stream copy costs more than the import itself.
    std::string bytes;
    std::error_code sizeError;
    const auto size = fs::file_size(path, sizeError);
    if (!sizeError) {
        bytes.reserve(static_cast<size_t>(size));
    }
    constexpr size_t kPiece = 1 << 20;
    std::string piece(kPiece, '\0');
    while (in.read(piece.data(), static_cast<std::streamsize>(kPiece)) || in.gcount() > 0) {
        bytes.append(piece.data(), static_cast<size_t>(in.gcount()));
    }
    if (in.bad()) {
        throw CannotOpenFile(path);
    }
    return bytes;
}

bool RegularFileExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

void WriteFileReplacing(const std::string& path, std::string_view bytes) {
    WriteFileReplacing(path, [bytes](const ByteSink& sink) { sink(bytes); });
}

void WriteFileReplacing(const std::string& path,
                        const std::function<void(const ByteSink&)>& produce) {
    WriteFileReplacing(path, produce, NewFilesInFolder::Tried);
}

} // namespace quarix
