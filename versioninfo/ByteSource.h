#pragma once

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarix {

// The bytes of a file that may be anything: every read names its offset and length and
// is refused, not shortened, when any of it lies outside the file.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    std::uint64_t Size() const { return size_; }

    // The bytes [offset, offset + count), or nothing when they are not all there.
    std::optional<std::vector<unsigned char>> Read(std::uint64_t offset, std::uint64_t count);

protected:
    explicit ByteSource(std::uint64_t size) : size_(size) {}
    void SetSize(std::uint64_t size) { size_ = size; }
    // Called only for ranges inside the file.
    virtual bool Fill(std::uint64_t offset, unsigned char* out, std::size_t count) = 0;

private:
    std::uint64_t size_;
};

// A file image held in memory.
class MemoryBytes final : public ByteSource {
public:
    explicit MemoryBytes(std::string_view bytes) : ByteSource(bytes.size()), bytes_(bytes) {}

private:
    bool Fill(std::uint64_t offset, unsigned char* out, std::size_t count) override;
    std::string_view bytes_;
};

// A file on disk, read piece by piece so that a large file is never loaded whole. A
// path that is missing or not a regular file reads as an empty file.
class FileBytes final : public ByteSource {
public:
    explicit FileBytes(const std::string& path);

private:
    bool Fill(std::uint64_t offset, unsigned char* out, std::size_t count) override;
    std::ifstream stream_;
};

} // namespace quarix
