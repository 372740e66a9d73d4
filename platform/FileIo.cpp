/*
 * Reads and fingerprints whole files, and holds the platform-neutral half of replacing one. A
 * producer hands its text to a sink piece by piece; WithHeadHeldBack can swap the first bytes on
 * the way, and WriteThroughBuffer gathers the pieces into large writes. The shorter
 * WriteFileReplacing overloads end in the one taking WriteOptions. UnfinishedWritePrefix and
 * IsUnfinishedWriteOf must agree on the naming pattern, or RemoveUnfinishedWrites would miss
 * leftovers.
 */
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
    // Opening a folder as a stream can succeed on some systems, so it is refused beforehand.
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
        // A 10-byte file gets a piece of 65536 bytes, a 100000-byte file 100001, and anything from
        // 1 MiB up 1048576.
        pieceSize = std::clamp(static_cast<size_t>(size) + 1, kSmallPiece, kPiece);
    }
    std::string piece(pieceSize, '\0');
    // The last, short read fails the stream but still delivered bytes; gcount() lets them be
    // appended before the loop ends.
    while (in.read(piece.data(), static_cast<std::streamsize>(pieceSize)) || in.gcount() > 0) {
        bytes.append(piece.data(), static_cast<size_t>(in.gcount()));
    }
    // The end of the file sets only eof and fail; bad means a read error, and a partial text must
    // not pass for the whole.
    if (in.bad()) {
        throw CannotOpenFile(path);
    }
    return bytes;
}

FileStamp ReadFileStamp(const std::string& path) {
    FileStamp stamp;
    std::error_code ec;
    const fs::path file = NativePath(path);
    if (path.empty() || !fs::is_regular_file(file, ec)) {
        return stamp;
    }
    const auto modified = fs::last_write_time(file, ec);
    std::string bytes;
    try {
        bytes = ReadWholeFile(path);
    } catch (const PlatformError&) {
        return stamp;
    }
    // FNV-1a: enough to tell another program's text from the one read.
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : bytes) {
        // The cast keeps bytes above 127 from being sign-extended into the hash's upper bits.
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    stamp.exists = true;
    stamp.size = bytes.size();
    // An unreadable time becomes 0 and the stamp still counts, since SameContent ignores the time.
    stamp.modified = ec ? 0 : static_cast<std::int64_t>(modified.time_since_epoch().count());
    stamp.hash = hash;
    return stamp;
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
        // After the first failure nothing more is written, though the producer still runs to its
        // end.
        ok = ok && write(bytes);
        written += bytes.size();
    };
    produce([&](std::string_view piece) {
        // With 1000000 bytes waiting, a piece of 100000 would pass 1048576, so the waiting bytes
        // go out first, which keeps the order. A piece larger than the whole buffer then follows
        // directly, uncopied.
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

// The producer made here can be run repeatedly with the same result, which a write in place needs:
// it counts the bytes before writing them.
void WriteFileReplacing(const std::string& path, std::string_view bytes) {
    WriteFileReplacing(path, [bytes](const ByteSink& sink) { sink(bytes); });
}

void WriteFileReplacing(const std::string& path,
                        const std::function<void(const ByteSink&)>& produce) {
    WriteFileReplacing(path, produce, WriteOptions{});
}

void WriteFileReplacing(const std::string& path,
                        const std::function<void(const ByteSink&)>& produce,
                        NewFilesInFolder folder) {
    WriteFileReplacing(path, produce, WriteOptions{folder, {}});
}

std::function<void(const ByteSink&)>
WithHeadHeldBack(const std::function<void(const ByteSink&)>& produce, std::string_view standIn,
                 std::string& head) {
    head.clear();
    return [&produce, standIn, &head](const ByteSink& sink) {
        produce([&](std::string_view piece) {
            if (head.size() < standIn.size()) {
                const size_t taken = std::min(piece.size(), standIn.size() - head.size());
                sink(standIn.substr(head.size(), taken));
                head.append(piece.substr(0, taken));
                piece.remove_prefix(taken);
            }
            if (!piece.empty()) {
                sink(piece);
            }
        });
    };
}

std::uint64_t CountBytes(const std::function<void(const ByteSink&)>& produce) {
    std::uint64_t length = 0;
    produce([&length](std::string_view piece) { length += piece.size(); });
    return length;
}

namespace {

constexpr std::string_view kUnfinishedMark = ".quarix-";

} // namespace

bool IsUnfinishedWriteOf(std::string_view targetName, std::string_view candidate) {
    // For "a.txt", ".a.txt.quarix-x1" matches, but ".a.txt.bak.quarix-x1" belongs to another
    // target and does not.
    if (candidate.starts_with('.') && candidate.substr(1).starts_with(targetName)) {
        const std::string_view rest = candidate.substr(1 + targetName.size());
        return rest.starts_with(kUnfinishedMark) && rest.size() > kUnfinishedMark.size();
    }
    // The name an earlier version gave them: mkstemp's six letters.
    if (candidate.starts_with(targetName)) {
        const std::string_view rest = candidate.substr(targetName.size());
        return rest.starts_with(kUnfinishedMark) && rest.size() == kUnfinishedMark.size() + 6;
    }
    return false;
}

// The caller adds the unique part. Staying in the target's folder keeps the later rename within
// one file system.
std::string UnfinishedWritePrefix(const std::string& target) {
    const fs::path path = NativePath(target);
    // Built step by step: GCC 12's optimiser misreads "." + name as an overlapping copy.
    std::string hidden(1, '.');
    hidden.append(PathText(path.filename()));
    hidden.append(kUnfinishedMark);
    return PathText(path.parent_path() / NativePath(hidden));
}

void RemoveUnfinishedWrites(const std::string& path) {
    std::error_code ec;
    fs::path target = NativePath(path);
    // Writes go through a link to its target, so their leftovers lie beside that target, not
    // beside the link.
    if (fs::is_symlink(target, ec)) {
        target = fs::weakly_canonical(target, ec);
    }
    const std::string name = PathText(target.filename());
    fs::path folder = target.parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    for (fs::directory_iterator entry(folder, ec), end; !ec && entry != end; entry.increment(ec)) {
        const std::string candidate = PathText(entry->path().filename());
        // A separate error code, so that one file that cannot be checked or removed does not end
        // the loop through `ec`.
        std::error_code typeError;
        if (IsUnfinishedWriteOf(name, candidate) && entry->is_regular_file(typeError)) {
            fs::remove(entry->path(), typeError);
        }
    }
}

} // namespace quarix
