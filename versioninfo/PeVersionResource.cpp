#include "versioninfo/PeVersionResource.h"

#include "versioninfo/LittleEndian.h"

#include <algorithm>
#include <optional>

namespace quarix {

namespace {

constexpr std::uint16_t kDosMagic = 0x5A4D;    // "MZ"
constexpr std::uint32_t kPeSignature = 0x4550; // "PE\0\0"
constexpr std::uint16_t kPe32Magic = 0x10B;
constexpr std::uint16_t kPe32PlusMagic = 0x20B;
constexpr std::uint32_t kResourceDirectoryIndex = 2;
constexpr std::uint32_t kRtVersion = 16;
constexpr std::uint32_t kHighBit = 0x80000000u;
constexpr std::uint64_t kSectionHeaderSize = 40;
constexpr std::uint64_t kDirectoryHeaderSize = 16;
constexpr std::uint64_t kDirectoryEntrySize = 8;
constexpr std::uint64_t kDataEntrySize = 16;
// A version block is at most 64 KB long: its length field has 16 bits.
constexpr std::uint32_t kLargestVersionBlock = 0xFFFF;

// Where the bytes of a range of the loaded image lie in the file.
struct FileRange {
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
};

struct Section {
    std::uint32_t virtualAddress = 0;
    std::uint32_t virtualSize = 0;
    std::uint32_t rawSize = 0;
    std::uint32_t rawOffset = 0;
};

// The file range that holds the image from address rva to the end of its section's
// data, or nothing when no section's data holds that address.
std::optional<FileRange> MapAddress(const std::vector<Section>& sections, std::uint32_t rva) {
    for (const Section& section : sections) {
        // Bytes past the virtual size are not part of the loaded section.
        std::uint64_t length = section.rawSize;
        if (section.virtualSize != 0) {
            length = std::min<std::uint64_t>(length, section.virtualSize);
        }
        if (rva >= section.virtualAddress && rva - section.virtualAddress < length) {
            const std::uint64_t into = rva - section.virtualAddress;
            return FileRange{section.rawOffset + into, length - into};
        }
    }
    return std::nullopt;
}

// The resource tree: offsets inside it are relative to its start and must stay inside
// the data of the section that holds it.
class ResourceTree {
public:
    ResourceTree(ByteSource& file, FileRange range) : file_(file), range_(range) {}

    std::optional<std::vector<unsigned char>> Read(std::uint64_t offset, std::uint64_t count) {
        if (offset > range_.length || count > range_.length - offset) {
            return std::nullopt;
        }
        return file_.Read(range_.offset + offset, count);
    }

    struct Entry {
        std::uint32_t name = 0;
        std::uint32_t target = 0;
    };

    // The entries of the directory at offset, or nothing when it does not fit.
    std::optional<std::vector<Entry>> Directory(std::uint32_t offset) {
        const auto header = Read(offset, kDirectoryHeaderSize);
        if (!header) {
            return std::nullopt;
        }
        const std::uint64_t count =
            static_cast<std::uint64_t>(ReadU16(*header, 12)) + ReadU16(*header, 14);
        const auto raw =
            Read(std::uint64_t{offset} + kDirectoryHeaderSize, count * kDirectoryEntrySize);
        if (!raw) {
            return std::nullopt;
        }
        std::vector<Entry> entries(static_cast<std::size_t>(count));
        for (std::size_t i = 0; i < entries.size(); ++i) {
            entries[i] = Entry{ReadU32(*raw, i * kDirectoryEntrySize),
                               ReadU32(*raw, i * kDirectoryEntrySize + 4)};
        }
        return entries;
    }

private:
    ByteSource& file_;
    FileRange range_;
};

bool IsSubdirectory(const ResourceTree::Entry& entry) {
    return (entry.target & kHighBit) != 0;
}

std::uint32_t TargetOffset(const ResourceTree::Entry& entry) {
    return entry.target & ~kHighBit;
}

// The offset of the data entry of the first version resource inside the tree.
std::optional<std::uint32_t> FindVersionDataEntry(ResourceTree& tree) {
    const auto types = tree.Directory(0);
    if (!types) {
        return std::nullopt;
    }
    const auto type = std::find_if(types->begin(), types->end(), [](const auto& entry) {
        return entry.name == kRtVersion && IsSubdirectory(entry);
    });
    if (type == types->end()) {
        return std::nullopt;
    }
    // Type, then name, then language: the first name and its first language.
    const auto names = tree.Directory(TargetOffset(*type));
    if (!names || names->empty() || !IsSubdirectory(names->front())) {
        return std::nullopt;
    }
    const auto languages = tree.Directory(TargetOffset(names->front()));
    if (!languages || languages->empty() || IsSubdirectory(languages->front())) {
        return std::nullopt;
    }
    return TargetOffset(languages->front());
}

struct Headers {
    std::vector<Section> sections;
    std::uint32_t resourceAddress = 0;
};

std::optional<Headers> ReadHeaders(ByteSource& file) {
    const auto dos = file.Read(0, 64);
    if (!dos || ReadU16(*dos, 0) != kDosMagic) {
        return std::nullopt;
    }
    const std::uint64_t peOffset = ReadU32(*dos, 0x3C);
    const auto pe = file.Read(peOffset, 24);
    if (!pe || ReadU32(*pe, 0) != kPeSignature) {
        return std::nullopt;
    }
    const std::uint16_t sectionCount = ReadU16(*pe, 6);
    const std::uint16_t optionalSize = ReadU16(*pe, 20);
    const auto optional = file.Read(peOffset + 24, optionalSize);
    if (!optional || optionalSize < 2) {
        return std::nullopt;
    }
    const std::uint16_t magic = ReadU16(*optional, 0);
    std::size_t countOffset = 0;
    if (magic == kPe32Magic) {
        countOffset = 92;
    } else if (magic == kPe32PlusMagic) {
        countOffset = 108;
    } else {
        return std::nullopt;
    }
    const std::size_t entryOffset = countOffset + 4 + kResourceDirectoryIndex * 8;
    if (optional->size() < entryOffset + 8 ||
        ReadU32(*optional, countOffset) <= kResourceDirectoryIndex) {
        return std::nullopt;
    }
    Headers headers;
    headers.resourceAddress = ReadU32(*optional, entryOffset);
    if (headers.resourceAddress == 0) {
        return std::nullopt;
    }
    const auto table = file.Read(peOffset + 24 + optionalSize, sectionCount * kSectionHeaderSize);
    if (!table) {
        return std::nullopt;
    }
    headers.sections.resize(sectionCount);
    for (std::size_t i = 0; i < headers.sections.size(); ++i) {
        const std::size_t at = i * kSectionHeaderSize;
        headers.sections[i] = Section{ReadU32(*table, at + 12), ReadU32(*table, at + 8),
                                      ReadU32(*table, at + 16), ReadU32(*table, at + 20)};
    }
    return headers;
}

} // namespace

std::vector<unsigned char> ReadVersionResource(ByteSource& file) {
    const auto headers = ReadHeaders(file);
    if (!headers) {
        return {};
    }
    const auto treeRange = MapAddress(headers->sections, headers->resourceAddress);
    if (!treeRange) {
        return {};
    }
    ResourceTree tree(file, *treeRange);
    const auto dataEntryOffset = FindVersionDataEntry(tree);
    if (!dataEntryOffset) {
        return {};
    }
    const auto dataEntry = tree.Read(*dataEntryOffset, kDataEntrySize);
    if (!dataEntry) {
        return {};
    }
    const std::uint32_t dataAddress = ReadU32(*dataEntry, 0);
    const std::uint32_t dataSize = ReadU32(*dataEntry, 4);
    const auto data = MapAddress(headers->sections, dataAddress);
    if (!data || dataSize > data->length) {
        return {};
    }
    // Anything past the longest possible block is never looked at.
    return file.Read(data->offset, std::min(dataSize, kLargestVersionBlock))
        .value_or(std::vector<unsigned char>{});
}

} // namespace quarix
