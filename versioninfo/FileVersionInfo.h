#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quarix {

// The fixed-info record of a version block (VS_FIXEDFILEINFO), in its published layout.
struct FixedFileInfo {
    std::uint32_t dwSignature;
    std::uint32_t dwStrucVersion;
    std::uint32_t dwFileVersionMS;
    std::uint32_t dwFileVersionLS;
    std::uint32_t dwProductVersionMS;
    std::uint32_t dwProductVersionLS;
    std::uint32_t dwFileFlagsMask;
    std::uint32_t dwFileFlags;
    std::uint32_t dwFileOS;
    std::uint32_t dwFileType;
    std::uint32_t dwFileSubtype;
    std::uint32_t dwFileDateMS;
    std::uint32_t dwFileDateLS;
};
static_assert(sizeof(FixedFileInfo) == 52);

// The version information of one file, read when the object is made and never again.
// A file that is missing, unreadable, not an executable or without a version resource
// gives nine empty texts and the version 0.0.0.0; nothing is reported.
//
// FixedInfo and Translation point into Buffer, so the object is neither copied nor
// moved. Users read the fields; only the object writes them.
class FileVersionInfo {
public:
    explicit FileVersionInfo(const std::string& path);
    FileVersionInfo(const FileVersionInfo&) = delete;
    FileVersionInfo& operator=(const FileVersionInfo&) = delete;

    // The version information of a file image held in memory, read with the built-in
    // reader on every platform (tests and fuzzing).
    static FileVersionInfo FromImage(std::string_view image);

    std::vector<unsigned char> Buffer;          // the raw version block; empty: none
    const FixedFileInfo* FixedInfo = nullptr;   // inside Buffer, or none
    const std::uint32_t* Translation = nullptr; // first entry: language | code page << 16
    std::string CompanyName;
    std::string FileDescription;
    std::string FileVersion;
    std::string InternalName;
    std::string LegalCopyright;
    std::string OriginalFilename;
    std::string ProductName;
    std::string ProductVersion;
    std::string LanguageName;

    // The fixed file version as four unsigned decimal parts joined by dots; 0.0.0.0
    // when there is no fixed-info record.
    std::string FixedVersionText() const;

private:
    struct ImageTag {};
    FileVersionInfo(ImageTag, std::string_view image);

    void Load(const std::string& path);
};

} // namespace quarix
