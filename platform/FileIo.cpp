#include "platform/FileIo.h"

#include "platform/BufferedWrite.h"
#include "platform/PlatformError.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace quarix {

namespace fs = std::filesystem;

std::string ReadWholeFile(const std::string& path) {
    std::error_code ec;
    const fs::path file = NativePath(path);
    if (path.empty() || fs::is_directory(file, ec)) {
        throw CannotOpenFile(path);
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw CannotOpenFile(path);
    }
    // Read in large pieces: a byte-wise stream copy costs more than the import itself.
    // A small file gets a smaller piece, so reading the configuration at start-up does not
    // clear a megabyte twice; one byte more than the size sees the end in one read.
    constexpr size_t kSmallPiece = 64 << 10;
    constexpr size_t kPiece = 1 << 20;
    std::string bytes;
    size_t pieceSize = kPiece;
    std::error_code sizeError;
    const auto size = fs::file_size(file, sizeError);
    if (!sizeError) {
        bytes.reserve(static_cast<size_t>(size));
        pieceSize = std::clamp(static_cast<size_t>(size) + 1, kSmallPiece, kPiece);
    }
    std::string piece(pieceSize, '\0');
    while (in.read(piece.data(), static_cast<std::streamsize>(pieceSize)) || in.gcount() > 0) {
        bytes.append(piece.data(), static_cast<size_t>(in.gcount()));
    }
    if (in.bad()) {
        throw CannotOpenFile(path);
    }
    return bytes;
}

bool RegularFileExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(NativePath(path), ec);
}

std::optional<std::uint64_t>
WriteThroughBuffer(const std::function<void(const ByteSink&)>& produce,
                   const std::function<bool(std::string_view)>& write) {
    constexpr size_t kBufferSize = 1 << 20;
    bool ok = true;
    std::uint64_t written = 0;
    std::string buffer;
    buffer.reserve(kBufferSize);
    const auto pass = [&](std::string_view bytes) {
        ok = ok && write(bytes);
        written += bytes.size();
    };
    produce([&](std::string_view piece) {
        if (buffer.size() + piece.size() > kBufferSize) {
            pass(buffer);
            buffer.clear();
            if (piece.size() > kBufferSize) {
                pass(piece);
                return;
            }
        }
        buffer += piece;
    });
    pass(buffer);
    return ok ? std::optional<std::uint64_t>(written) : std::nullopt;
}

void WriteFileReplacing(const std::string& path, std::string_view bytes) {
    WriteFileReplacing(path, [bytes](const ByteSink& sink) { sink(bytes); });
}

void WriteFileReplacing(const std::string& path,
                        const std::function<void(const ByteSink&)>& produce) {
    WriteFileReplacing(path, produce, NewFilesInFolder::Tried);
}

} // namespace quarix
