#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace quarix {

// Little-endian fields of the Windows file formats, read byte by byte so that neither
// the host's byte order nor the alignment of the offset matters. The caller has
// checked that the field lies inside the bytes.
inline std::uint16_t ReadU16(std::span<const unsigned char> bytes, std::size_t offset) {
    return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

inline std::uint32_t ReadU32(std::span<const unsigned char> bytes, std::size_t offset) {
    return static_cast<std::uint32_t>(ReadU16(bytes, offset)) |
           (static_cast<std::uint32_t>(ReadU16(bytes, offset + 2)) << 16);
}

} // namespace quarix
