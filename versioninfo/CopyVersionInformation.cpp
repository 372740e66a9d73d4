#include "versioninfo/CopyVersionInformation.h"

#include "versioninfo/FileVersionInfo.h"

#include <algorithm>

namespace quarix {

std::string SingleLineText(std::string_view text) {
    std::string line(text);
    std::replace_if(
        line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; }, ' ');
    return line;
}

void CopyVersionInformation(const std::string& filePath, SetupRows& setup) {
    const FileVersionInfo info(filePath);
    setup.Write(kAppNameLabel, SingleLineText(info.FileDescription));
    setup.Write(kAppVersionLabel, info.FixedVersionText());
    setup.Write(kAppPublisherLabel, SingleLineText(info.CompanyName));
}

} // namespace quarix
