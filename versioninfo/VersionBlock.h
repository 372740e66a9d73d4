#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quarix {

// Where a value lies inside a VS_VERSIONINFO block.
struct VersionValue {
    std::size_t offset = 0; // from the start of the block, a multiple of 4
    std::size_t length = 0; // in bytes, never past the end of its node
    bool isText = false;    // UTF-16 text rather than binary data
};

// Finds the value named by a sub-block path in a version block (the UTF-16 layout
// of 32-bit Windows), as the Windows query does: the path's parts are separated by
// backslashes, each names a child by its key without regard to letter case, and "\"
// alone names the root's value (the fixed-info record). Nothing when a part is
// missing or a node on the way does not fit inside its parent.
std::optional<VersionValue> QueryVersionValue(std::span<const unsigned char> block,
                                              std::string_view subBlock);

// The UTF-16LE text at the start of bytes up to its first zero, as UTF-8. A unit that
// is not part of a valid character becomes U+FFFD.
std::string Utf16ToUtf8(std::span<const unsigned char> bytes);

} // namespace quarix
