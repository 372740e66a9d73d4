/*
 * Reads byte ranges from memory or from a file. Read checks the range against the size and
 * allocates the result, then the source's own Fill copies the bytes.
 */
#include "versioninfo/ByteSource.h"

#include "platform/FileIo.h"

#include <cstring>
#include <limits>

namespace quarix {

// With size 100 and offset 90, a count of 10 passes and 11 is refused. Subtracting avoids the wrap
// that offset + count could have.
std::optional<std::vector<unsigned char>> ByteSource::Read(std::uint64_t offset,
                                                           std::uint64_t count) {
    // Checked before anything is allocated, so a made-up length costs nothing.
    if (offset > size_ || count > size_ - offset ||
        count > std::numeric_limits<std::size_t>::max()) {
        return std::nullopt;
    }
    std::vector<unsigned char> bytes(static_cast<std::size_t>(count));
    // An empty range, even at the very end, gives an empty vector without calling Fill.
    if (count != 0 && !Fill(offset, bytes.data(), bytes.size())) {
        return std::nullopt;
    }
    return bytes;
}

bool MemoryBytes::Fill(std::uint64_t offset, unsigned char* out, std::size_t count) {
    std::memcpy(out, bytes_.data() + offset, count);
    return true;
}

namespace {

std::uint64_t StreamSize(std::ifstream& stream) {
    stream.seekg(0, std::ios::end);
    const std::streamoff end = stream.tellg();
    // A failed tellg gives -1, which counts as size 0.
    return stream && end > 0 ? static_cast<std::uint64_t>(end) : 0;
}

} // namespace

FileBytes::FileBytes(const std::string& path) : ByteSource(0) {
    // A folder opens as a stream on some systems; it must read as nothing.
    if (!RegularFileExists(path)) {
        return;
    }
    stream_.open(NativePath(path), std::ios::binary);
    if (stream_) {
        SetSize(StreamSize(stream_));
    }
}

bool FileBytes::Fill(std::uint64_t offset, unsigned char* out, std::size_t count) {
    // An earlier failed read leaves error flags that would make the seek fail.
    stream_.clear();
    stream_.seekg(static_cast<std::streamoff>(offset));
    stream_.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(count));
    return static_cast<std::size_t>(stream_.gcount()) == count;
}

} // namespace quarix
