#pragma once

#include <string>

namespace quarix {

// The version information of one file, read when the object is made.
class TFileInfo {
public:
    explicit TFileInfo(const std::string& path);

    std::string CompanyName;
    std::string FileDescription;
    std::string FileVersion;
    std::string InternalName;
    std::string LegalCopyright;
    std::string OriginalFilename;
    std::string ProductName;
    std::string ProductVersion;
    std::string LanguageName;

    std::string FixedVersionText() const;
};

} // namespace quarix
