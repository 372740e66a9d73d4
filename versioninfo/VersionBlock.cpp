/*
 * Walks a version block as a tree of nested nodes and converts its text. A query reads the root
 * node at offset zero, then goes down one level for each part of the path, comparing keys among
 * the children. Each node is checked against the end of its parent before its fields are used, so
 * the offsets handed back stay inside the block. The text conversion is separate and works on
 * whatever bytes the caller passes.
 */
#include "versioninfo/VersionBlock.h"

#include "versioninfo/LittleEndian.h"

#include <cstdint>
#include <vector>

namespace quarix {

namespace {

constexpr std::size_t kNodeHeaderSize = 6; // wLength, wValueLength, wType

// Rounds up to a multiple of 4: 38 becomes 40, and 40 stays 40.
std::size_t AlignTo4(std::size_t offset) {
    return (offset + 3) & ~std::size_t{3};
}

// One node: wLength, wValueLength, wType, the zero-terminated key, padding, the value,
// padding, the children. All offsets are from the start of the block.
struct Node {
    std::size_t keyOffset = 0;
    // Counts 16-bit units, not bytes.
    std::size_t keyUnits = 0; // without the zero
    std::size_t valueOffset = 0;
    std::size_t valueEnd = 0;
    std::size_t childrenOffset = 0;
    // One past the node's last byte, before any padding that leads to the next sibling.
    std::size_t end = 0;
    bool isText = false;
};

// Reads the node at offset; it must lie wholly before limit.
std::optional<Node> ReadNode(std::span<const unsigned char> block, std::size_t offset,
                             std::size_t limit) {
    // The first test keeps the unsigned subtraction in the second from wrapping round.
    if (offset > limit || limit - offset < kNodeHeaderSize) {
        return std::nullopt;
    }
    const std::size_t length = ReadU16(block, offset);
    // A length below the header size would put the end before the key, and a zero length would
    // stop the sibling walk from advancing.
    if (length < kNodeHeaderSize || length > limit - offset) {
        return std::nullopt;
    }
    Node node;
    node.end = offset + length;
    const std::size_t valueLength = ReadU16(block, offset + 2);
    node.isText = ReadU16(block, offset + 4) != 0;
    node.keyOffset = offset + kNodeHeaderSize;
    std::size_t at = node.keyOffset;
    while (true) {
        // The position moves on by 2 only after 2 bytes were found to remain, so it cannot pass
        // the end and the subtraction cannot wrap.
        if (node.end - at < 2) {
            return std::nullopt; // the key has no end inside the node
        }
        if (ReadU16(block, at) == 0) {
            break;
        }
        at += 2;
    }
    node.keyUnits = (at - node.keyOffset) / 2;
    // Values and children start on 32-bit boundaries; a length that runs past the
    // node is cut at its end, as some resource compilers count text in bytes.
    node.valueOffset = std::min(AlignTo4(at + 2), node.end);
    // The length field counts 16-bit units for text and bytes for binary data.
    const std::size_t valueBytes = node.isText ? valueLength * 2 : valueLength;
    node.valueEnd = node.valueOffset + std::min(valueBytes, node.end - node.valueOffset);
    node.childrenOffset = std::min(AlignTo4(node.valueEnd), node.end);
    return node;
}

// Folds ASCII only; zero marks a unit outside ASCII, which KeyMatches treats as no match.
char AsciiLower(std::uint16_t unit) {
    if (unit >= 'A' && unit <= 'Z') {
        return static_cast<char>(unit - 'A' + 'a');
    }
    return unit < 0x80 ? static_cast<char>(unit) : '\0';
}

bool KeyMatches(std::span<const unsigned char> block, const Node& node, std::string_view name) {
    if (node.keyUnits != name.size()) {
        return false;
    }
    for (std::size_t i = 0; i < name.size(); ++i) {
        const std::uint16_t unit = ReadU16(block, node.keyOffset + 2 * i);
        const char expected = AsciiLower(static_cast<unsigned char>(name[i]));
        // Non-ASCII characters on either side fail the comparison, so two of them cannot match
        // through their shared zero result.
        if (unit >= 0x80 || expected == '\0' || AsciiLower(unit) != expected) {
            return false;
        }
    }
    return true;
}

std::optional<Node> FindChild(std::span<const unsigned char> block, const Node& parent,
                              std::string_view name) {
    std::size_t at = parent.childrenOffset;
    // Both the starting offset and each later one are capped at the parent's end, so the
    // subtraction cannot wrap.
    while (parent.end - at >= kNodeHeaderSize) {
        const auto child = ReadNode(block, at, parent.end);
        if (!child) {
            // Without a valid length the next sibling cannot be located, so the search ends here.
            return std::nullopt;
        }
        if (KeyMatches(block, *child, name)) {
            return child;
        }
        // Every node is at least a header long, so this always moves on.
        at = std::min(AlignTo4(child->end), parent.end);
    }
    return std::nullopt;
}

// Empty parts are dropped, so a leading or doubled backslash changes nothing and "\" alone gives
// no parts. The parts are views into the caller's text and must not outlive it.
std::vector<std::string_view> PathParts(std::string_view subBlock) {
    std::vector<std::string_view> parts;
    while (!subBlock.empty()) {
        const std::size_t slash = subBlock.find('\\');
        const std::string_view part = subBlock.substr(0, slash);
        if (!part.empty()) {
            parts.push_back(part);
        }
        if (slash == std::string_view::npos) {
            break;
        }
        subBlock.remove_prefix(slash + 1);
    }
    return parts;
}

// Picks one to four bytes by the size of the code: 0xE9 takes two, 0xC3 0xA9.
void AppendUtf8(std::string& text, std::uint32_t code) {
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        text += static_cast<char>(0xC0 | (code >> 6));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        text += static_cast<char>(0xE0 | (code >> 12));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (code >> 18));
        text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
}

bool IsHighSurrogate(std::uint32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(std::uint32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

std::optional<VersionValue> QueryVersionValue(std::span<const unsigned char> block,
                                              std::string_view subBlock) {
    auto node = ReadNode(block, 0, block.size());
    // With no parts the loop is skipped and the root itself is the result.
    for (const std::string_view part : PathParts(subBlock)) {
        if (!node) {
            break;
        }
        node = FindChild(block, *node, part);
    }
    if (!node) {
        return std::nullopt;
    }
    return VersionValue{node->valueOffset, node->valueEnd - node->valueOffset, node->isText};
}

std::string Utf16ToUtf8(std::span<const unsigned char> bytes) {
    constexpr std::uint32_t kReplacement = 0xFFFD;
    std::string text;
    // An odd last byte is ignored.
    const std::size_t units = bytes.size() / 2;
    for (std::size_t i = 0; i < units; ++i) {
        const std::uint32_t unit = ReadU16(bytes, 2 * i);
        if (unit == 0) {
            break;
        }
        if (IsHighSurrogate(unit) && i + 1 < units && IsLowSurrogate(ReadU16(bytes, 2 * i + 2))) {
            const std::uint32_t low = ReadU16(bytes, 2 * i + 2);
            // Each half carries 10 bits: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 =
            // 0x1F600.
            AppendUtf8(text, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
            // The low half is already used; reading it again would add a replacement character.
            ++i;
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            AppendUtf8(text, kReplacement);
        } else {
            AppendUtf8(text, unit);
        }
    }
    return text;
}

} // namespace quarix
