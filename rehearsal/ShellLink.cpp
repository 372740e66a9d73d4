/*
 * Reads the local target and the working folder out of a .lnk file's bytes. ReadShellLink checks
 * the header, then moves one offset over the optional parts in the order they are stored: ID list,
 * link info, counted texts. The flags tell which parts are present, so a part that isn't wanted
 * must still be measured to find the next. The Bytes class does the reads, and a part that runs
 * past the end of the file gives no link at all.
 */
#include "rehearsal/ShellLink.h"

#include "platform/FileIo.h"
#include "versioninfo/LittleEndian.h"
#include "versioninfo/VersionBlock.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>

namespace quarix {

namespace {

// Bounds-checked little-endian reads of the file's bytes.
class Bytes {
public:
    explicit Bytes(std::string bytes) : bytes_(std::move(bytes)) {}

    // Subtracts instead of adding `at` and `count`, as a sum could wrap around and pass. The first
    // test keeps the subtraction from going below zero.
    bool Has(size_t at, size_t count) const {
        return at <= bytes_.size() && count <= bytes_.size() - at;
    }
    std::uint32_t U16(size_t at) const { return ReadU16(View(), at); }
    std::uint32_t U32(size_t at) const { return ReadU32(View(), at); }
    // A zero-ended single-byte text from `at`.
    std::string Text(size_t at) const {
        // A start past the end or a text without its ending zero gives an empty string.
        const size_t end = bytes_.find('\0', at);
        return end == std::string::npos ? std::string() : bytes_.substr(at, end - at);
    }
    std::string Slice(size_t at, size_t count) const { return bytes_.substr(at, count); }
    // `count` UTF-16 units from `at`, as UTF-8, up to a zero unit.
    std::string Utf16(size_t at, size_t count) const {
        return Utf16ToUtf8(View().subspan(at, 2 * count));
    }

private:
    std::span<const unsigned char> View() const {
        return {reinterpret_cast<const unsigned char*>(bytes_.data()), bytes_.size()};
    }

    std::string bytes_;
};

constexpr std::uint32_t kHeaderSize = 0x4C;
constexpr std::uint32_t kHasIdList = 1u << 0;
constexpr std::uint32_t kHasLinkInfo = 1u << 1;
constexpr std::uint32_t kIsUnicode = 1u << 7;
// The texts that may follow the link info, in their order; the working folder is third.
constexpr std::uint32_t kHasName = 1u << 2;
constexpr std::uint32_t kHasRelativePath = 1u << 3;
constexpr std::uint32_t kHasWorkingDir = 1u << 4;

} // namespace

std::optional<ShellLink> ReadShellLink(const std::string& path) {
    if (!std::filesystem::is_regular_file(path)) {
        return std::nullopt;
    }
    std::string content;
    try {
        content = ReadWholeFile(path);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    const Bytes bytes(std::move(content));
    // The size test comes first, so that the reads at 0 and 20 stay inside the file.
    if (!bytes.Has(0, kHeaderSize) || bytes.U32(0) != kHeaderSize) {
        return std::nullopt;
    }
    const std::uint32_t flags = bytes.U32(20);
    size_t at = kHeaderSize;
    if ((flags & kHasIdList) != 0) {
        if (!bytes.Has(at, 2)) {
            return std::nullopt;
        }
        // The list's size doesn't count its own two bytes: with a size of 20 the offset goes from
        // 76 to 98.
        at += 2 + bytes.U16(at);
    }
    ShellLink link;
    if ((flags & kHasLinkInfo) != 0) {
        if (!bytes.Has(at, 28)) {
            return std::nullopt;
        }
        const std::uint32_t size = bytes.U32(at);
        const std::uint32_t localBasePath = bytes.U32(at + 16);
        // The path's offset counts from the start of the link info, not of the file. Without the
        // flag or with an offset outside the block, the target stays empty and reading goes on.
        if ((bytes.U32(at + 8) & 1u) != 0 && localBasePath < size) {
            link.target = bytes.Text(at + localBasePath);
        }
        // The new offset may lie past the end of the file; the Has call before the next read
        // catches that.
        at += size;
    }
    // The texts store their length in characters, so this gives the bytes for each one.
    const size_t unit = (flags & kIsUnicode) != 0 ? 2 : 1;
    for (const std::uint32_t text : {kHasName, kHasRelativePath, kHasWorkingDir}) {
        if ((flags & text) == 0) {
            continue;
        }
        if (!bytes.Has(at, 2)) {
            return std::nullopt;
        }
        // With a count of 6 and two-byte characters, 12 bytes must follow the count and the offset
        // moves on by 14. The name and relative path are passed over this way just to reach the
        // working folder.
        const size_t count = bytes.U16(at);
        if (!bytes.Has(at + 2, count * unit)) {
            return std::nullopt;
        }
        if (text == kHasWorkingDir) {
            link.workingFolder =
                unit == 2 ? bytes.Utf16(at + 2, count) : bytes.Slice(at + 2, count);
            // Some writers count the ending zero too.
            while (!link.workingFolder.empty() && link.workingFolder.back() == '\0') {
                link.workingFolder.pop_back();
            }
        }
        at += 2 + count * unit;
    }
    return link;
}

} // namespace quarix
