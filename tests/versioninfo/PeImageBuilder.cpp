/*
 * Builds version blocks and executables byte by byte in strings, with every number little-endian.
 * Nodes are made from the inside out: children come in finished, are copied into their parent, and
 * the parent's header is filled in last. PeImageWithResource then puts a finished block behind
 * headers and a resource tree at fixed offsets.
 */
#include "tests/versioninfo/PeImageBuilder.h"

namespace quarix::testing {

namespace {

// Overwrites two bytes that must already exist, since the string does not grow here: 0x0409 is
// stored as 09 04.
void PutU16(std::string& bytes, std::size_t at, std::uint32_t value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

void PutU32(std::string& bytes, std::size_t at, std::uint32_t value) {
    PutU16(bytes, at, value & 0xFFFF);
    PutU16(bytes, at + 2, value >> 16);
}

void AppendU16(std::string& bytes, std::uint32_t value) {
    bytes.append(2, '\0');
    PutU16(bytes, bytes.size() - 2, value);
}

void PadTo4(std::string& bytes) {
    // The outer remainder turns a gap of 4 into 0 when the size is already aligned; a size of 6
    // gets 2 bytes.
    bytes.append((4 - bytes.size() % 4) % 4, '\0');
}

} // namespace

std::string VersionNode(std::string_view key, std::string_view value, std::uint16_t valueLength,
                        bool isText, const std::vector<std::string>& children) {
    // Six zero bytes hold the place of the header, because the node's length is known only once
    // its children are in.
    std::string node(6, '\0');
    for (const char c : key) {
        AppendU16(node, static_cast<unsigned char>(c));
    }
    AppendU16(node, 0);
    PadTo4(node);
    node += value;
    for (const std::string& child : children) {
        // Padding goes before each child, so neither a child's own length nor the end of the last
        // child includes any.
        PadTo4(node);
        node += child;
    }
    PutU16(node, 0, static_cast<std::uint32_t>(node.size()));
    PutU16(node, 2, valueLength);
    PutU16(node, 4, isText ? 1 : 0);
    return node;
}

// Passes the length in characters, not bytes: "Cut" gives 4 for its 8 bytes.
std::string TextValue(std::string_view key, std::u16string_view text) {
    std::string value;
    for (const char16_t unit : text) {
        AppendU16(value, unit);
    }
    AppendU16(value, 0);
    return VersionNode(key, value, static_cast<std::uint16_t>(text.size() + 1), true);
}

std::string BlockNode(std::string_view key, const std::vector<std::string>& children) {
    return VersionNode(key, "", 0, true, children);
}

std::string FixedInfoRecord(std::uint32_t versionMS, std::uint32_t versionLS) {
    std::string record(52, '\0');
    PutU32(record, 0, 0xFEEF04BD);
    PutU32(record, 4, 0x00010000);
    PutU32(record, 8, versionMS);
    PutU32(record, 12, versionLS);
    return record;
}

std::string TranslationTable(const std::vector<std::uint32_t>& entries) {
    std::string table(entries.size() * 4, '\0');
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // The low word comes first in the file, so 0x04B00409 is stored as 09 04 B0 04.
        PutU32(table, i * 4, entries[i]);
    }
    return BlockNode("VarFileInfo", {VersionNode("Translation", table,
                                                 static_cast<std::uint16_t>(table.size()), false)});
}

std::string PeImageWithResource(std::string_view data, bool wide, std::uint32_t type) {
    constexpr std::uint32_t kPeOffset = 0x40;
    constexpr std::uint32_t kSectionAddress = 0x1000;
    constexpr std::uint32_t kSectionFileOffset = 0x200;
    const std::uint32_t optionalSize = wide ? 0xF0 : 0xE0;

    // Resource tree: type directory, name directory, language directory, data entry,
    // then the data itself.
    std::string tree(0x58, '\0');
    PutU16(tree, 0x0E, 1);
    PutU32(tree, 0x10, type);
    // The high bit marks an offset to another directory, here the one at 0x18; the entry at 0x44
    // lacks it and leads to the data entry at 0x48.
    PutU32(tree, 0x14, 0x80000018);
    PutU16(tree, 0x18 + 0x0E, 1);
    PutU32(tree, 0x28, 1);
    PutU32(tree, 0x2C, 0x80000030);
    PutU16(tree, 0x30 + 0x0E, 1);
    PutU32(tree, 0x40, 0x0409);
    PutU32(tree, 0x44, 0x48);
    // A data entry holds a section address, not a tree offset: 0x1058 here, which is 0x258 in the
    // file.
    PutU32(tree, 0x48, kSectionAddress + 0x58);
    PutU32(tree, 0x4C, static_cast<std::uint32_t>(data.size()));
    tree += data;
    PadTo4(tree);

    std::string image(kSectionFileOffset, '\0');
    image[0] = 'M';
    image[1] = 'Z';
    PutU32(image, 0x3C, kPeOffset);
    image[kPeOffset] = 'P';
    image[kPeOffset + 1] = 'E';
    const std::size_t coff = kPeOffset + 4;
    PutU16(image, coff, wide ? 0x8664 : 0x14C);
    PutU16(image, coff + 2, 1);
    PutU16(image, coff + 16, optionalSize);
    PutU16(image, coff + 18, 0x0102);
    const std::size_t optional = coff + 20;
    PutU16(image, optional, wide ? 0x20B : 0x10B);
    const std::size_t directories = optional + (wide ? 112 : 96);
    PutU32(image, directories - 4, 16);
    // The resource directory is the third entry, index 2, at 8 bytes each.
    PutU32(image, directories + 2 * 8, kSectionAddress);
    PutU32(image, directories + 2 * 8 + 4, static_cast<std::uint32_t>(tree.size()));
    const std::size_t section = optional + optionalSize;
    image.replace(section, 5, ".rsrc");
    PutU32(image, section + 8, static_cast<std::uint32_t>(tree.size()));
    PutU32(image, section + 12, kSectionAddress);
    PutU32(image, section + 16, static_cast<std::uint32_t>(tree.size()));
    PutU32(image, section + 20, kSectionFileOffset);
    return image + tree;
}

} // namespace quarix::testing
