#include "versioninfo/FileVersionInfo.h"

#include "versioninfo/ByteSource.h"
#include "versioninfo/LanguageNames.h"
#include "versioninfo/PeVersionResource.h"
#include "versioninfo/VersionBlock.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <winver.h>
#endif

#include <array>
#include <bit>
#include <cstdio>
#include <cstring>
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
    std::array<char, 9> digits{};
    std::snprintf(digits.data(), digits.size(), "%08X", translation);
    const std::string_view text(digits.data(), 8);
    return std::string(text.substr(4)) + std::string(text.substr(0, 4));
}

// Answers queries on a raw version block with the built-in reader.
class BuiltInBlock {
public:
    explicit BuiltInBlock(const std::vector<unsigned char>& block) : block_(block) {}

    // The start of a binary value at least minimumLength bytes long, or nothing.
    const void* Binary(const std::string& subBlock, std::size_t minimumLength) const {
        const auto value = QueryVersionValue(block_, subBlock);
        if (!value || value->length < minimumLength) {
            return nullptr;
        }
        return block_.data() + value->offset;
    }

    std::string Text(const std::string& subBlock) const {
        const auto value = QueryVersionValue(block_, subBlock);
        if (!value) {
            return {};
        }
        return Utf16ToUtf8(std::span(block_).subspan(value->offset, value->length));
    }

    std::string Language(std::uint32_t translation) const {
        return LanguageNameOf(static_cast<std::uint16_t>(translation & 0xFFFF));
    }

private:
    const std::vector<unsigned char>& block_;
};

#ifdef _WIN32
// Answers queries on a block filled by GetFileVersionInfoA with the system's functions.
class SystemBlock {
public:
    explicit SystemBlock(std::vector<unsigned char>& block) : block_(block) {}

    const void* Binary(const std::string& subBlock, std::size_t minimumLength) const {
        void* value = nullptr;
        UINT length = 0;
        if (!VerQueryValueA(block_.data(), subBlock.c_str(), &value, &length) || value == nullptr ||
            length < minimumLength) {
            return nullptr;
        }
        return value;
    }

    std::string Text(const std::string& subBlock) const {
        void* value = nullptr;
        UINT length = 0;
        if (!VerQueryValueA(block_.data(), subBlock.c_str(), &value, &length) || value == nullptr) {
            return {};
        }
        const char* text = static_cast<const char*>(value);
        return std::string(text, strnlen(text, length));
    }

    std::string Language(std::uint32_t translation) const {
        std::array<char, 256> name{};
        VerLanguageNameA(translation, name.data(), static_cast<DWORD>(name.size()));
        return std::string(name.data(), strnlen(name.data(), name.size()));
    }

private:
    std::vector<unsigned char>& block_;
};
#endif

// Fills the fields from the block in Buffer. Without a translation table there is no
// string table to look in, so the texts stay empty.
template <typename Block> void ReadValues(FileVersionInfo& info, const Block& block) {
    info.FixedInfo = static_cast<const FixedFileInfo*>(block.Binary("\\", sizeof(FixedFileInfo)));
    info.Translation = static_cast<const std::uint32_t*>(
        block.Binary("\\VarFileInfo\\Translation", sizeof(std::uint32_t)));
    if (info.Translation == nullptr) {
        return;
    }
    const std::string table = "\\StringFileInfo\\" + StringTableKey(*info.Translation) + "\\";
    for (const auto& [name, field] : kStringValues) {
        info.*field = block.Text(table + name);
    }
    info.LanguageName = block.Language(*info.Translation);
}

} // namespace

FileVersionInfo::FileVersionInfo(const std::string& path) {
    Load(path);
}

FileVersionInfo::FileVersionInfo(ImageTag, std::string_view image) {
    MemoryBytes bytes(image);
    Buffer = ReadVersionResource(bytes);
    if (!Buffer.empty()) {
        ReadValues(*this, BuiltInBlock(Buffer));
    }
}

FileVersionInfo FileVersionInfo::FromImage(std::string_view image) {
    return FileVersionInfo(ImageTag{}, image);
}

void FileVersionInfo::Load(const std::string& path) {
#ifdef _WIN32
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &handle);
    if (size == 0) {
        return;
    }
    Buffer.resize(size);
    if (!GetFileVersionInfoA(path.c_str(), 0, size, Buffer.data())) {
        Buffer.clear();
        return;
    }
    ReadValues(*this, SystemBlock(Buffer));
#else
    FileBytes file(path);
    Buffer = ReadVersionResource(file);
    if (!Buffer.empty()) {
        ReadValues(*this, BuiltInBlock(Buffer));
    }
#endif
}

std::string FileVersionInfo::FixedVersionText() const {
    const std::uint32_t ms = FixedInfo != nullptr ? FixedInfo->dwFileVersionMS : 0;
    const std::uint32_t ls = FixedInfo != nullptr ? FixedInfo->dwFileVersionLS : 0;
    return std::to_string(ms >> 16) + "." + std::to_string(ms & 0xFFFF) + "." +
           std::to_string(ls >> 16) + "." + std::to_string(ls & 0xFFFF);
}

} // namespace quarix
