/*
 * Fills a FileVersionInfo from a raw version block. The block goes into Buffer first, then
 * ReadVersionValues asks a VersionQuery for the fixed record, the translation and the texts stored
 * under that translation. The constructor for a path leaves this to Load, while the one for an
 * image uses the built-in reader directly. Buffer must not change afterwards, as FixedInfo and
 * Translation point into it.
 */
#include "versioninfo/FileVersionInfo.h"

#include "versioninfo/LanguageNames.h"
#include "versioninfo/PeVersionResource.h"
#include "versioninfo/VersionBlock.h"
#include "versioninfo/VersionQuery.h"

#include <array>
#include <bit>
#include <cstdio>
#include <utility>

namespace quarix {

// FixedInfo and Translation show the little-endian block as it is, as on Windows.
static_assert(std::endian::native == std::endian::little);

namespace {

// The eight string values, in the order they are read.
const std::array<std::pair<const char*, std::string FileVersionInfo::*>, 8> kStringValues = {{
    {"CompanyName", &FileVersionInfo::CompanyName},
    {"FileDescription", &FileVersionInfo::FileDescription},
    {"FileVersion", &FileVersionInfo::FileVersion},
    {"InternalName", &FileVersionInfo::InternalName},
    {"LegalCopyright", &FileVersionInfo::LegalCopyright},
    {"OriginalFilename", &FileVersionInfo::OriginalFilename},
    {"ProductName", &FileVersionInfo::ProductName},
    {"ProductVersion", &FileVersionInfo::ProductVersion},
}};

// The name of the string table of a translation: the language identifier, then the
// code page, four capital hexadecimal digits each (0x04B00407 gives "040704B0").
std::string StringTableKey(std::uint32_t translation) {
    // Eight digits and the closing zero. Padding with zeros keeps both halves four digits long, so
    // they can be swapped by position.
    std::array<char, 9> digits{};
    std::snprintf(digits.data(), digits.size(), "%08X", translation);
    const std::string_view text(digits.data(), 8);
    return std::string(text.substr(4)) + std::string(text.substr(0, 4));
}

// Answers queries on a raw version block with the built-in reader.
class BuiltInQuery final : public VersionQuery {
public:
    // Keeps only a reference, so the block must outlive the query.
    explicit BuiltInQuery(const std::vector<unsigned char>& block) : block_(block) {}

    // The length is checked before the caller casts the pointer: a 51-byte value is refused for
    // the 52-byte fixed record.
    const void* Binary(const std::string& subBlock, std::size_t minimumLength) const override {
        const auto value = QueryVersionValue(block_, subBlock);
        if (!value || value->length < minimumLength) {
            return nullptr;
        }
        return block_.data() + value->offset;
    }

    std::string Text(const std::string& subBlock) const override {
        const auto value = QueryVersionValue(block_, subBlock);
        if (!value) {
            return {};
        }
        return NarrowVersionText(std::span(block_).subspan(value->offset, value->length));
    }

    std::string Language(std::uint32_t translation) const override {
        // The low half is the language: 0x04B00407 gives 0x0407.
        return LanguageNameOf(static_cast<std::uint16_t>(translation & 0xFFFF));
    }

private:
    const std::vector<unsigned char>& block_;
};

} // namespace

void ReadVersionValues(FileVersionInfo& info, const VersionQuery& query) {
    info.FixedInfo = static_cast<const FixedFileInfo*>(query.Binary("\\", sizeof(FixedFileInfo)));
    info.Translation = static_cast<const std::uint32_t*>(
        query.Binary("\\VarFileInfo\\Translation", sizeof(std::uint32_t)));
    // Without a translation the string table cannot be named, so the texts stay empty; the fixed
    // version is still available.
    if (info.Translation == nullptr) {
        return;
    }
    const std::string table = "\\StringFileInfo\\" + StringTableKey(*info.Translation) + "\\";
    for (const auto& [name, field] : kStringValues) {
        info.*field = query.Text(table + name);
    }
    info.LanguageName = query.Language(*info.Translation);
}

void ReadVersionValuesBuiltIn(FileVersionInfo& info) {
    if (!info.Buffer.empty()) {
        // The query is a temporary, but the pointers it returns lead into info.Buffer and stay
        // valid after it is gone.
        ReadVersionValues(info, BuiltInQuery(info.Buffer));
    }
}

FileVersionInfo::FileVersionInfo(const std::string& path) {
    Load(path);
}

FileVersionInfo::FileVersionInfo(ImageTag, std::string_view image) {
    MemoryBytes bytes(image);
    Buffer = ReadVersionResource(bytes);
    ReadVersionValuesBuiltIn(*this);
}

FileVersionInfo FileVersionInfo::FromImage(std::string_view image) {
    // The object is built directly in the caller's place, so this works although copying is
    // deleted, and its pointers stay right.
    return FileVersionInfo(ImageTag{}, image);
}

std::string FileVersionInfo::FixedVersionText() const {
    // Each number holds two parts, the high half first: 0x00020003 and 0x00040005 give 2.3.4.5.
    const std::uint32_t ms = FixedInfo != nullptr ? FixedInfo->dwFileVersionMS : 0;
    const std::uint32_t ls = FixedInfo != nullptr ? FixedInfo->dwFileVersionLS : 0;
    return std::to_string(ms >> 16) + "." + std::to_string(ms & 0xFFFF) + "." +
           std::to_string(ls >> 16) + "." + std::to_string(ls & 0xFFFF);
}

} // namespace quarix
