/*
 * Copies a file's version values into three setup rows; the path overload reads the file and
 * passes the result to the other.
 */
#include "versioninfo/CopyVersionInformation.h"

#include "versioninfo/FileVersionInfo.h"

namespace quarix {

bool HasVersionInformation(const FileVersionInfo& info) {
    return !info.Buffer.empty();
}

bool CopyVersionInformation(const FileVersionInfo& info, SetupRows& setup) {
    if (!HasVersionInformation(info)) {
        return false;
    }
    // The two texts go through SingleLineText first; the version consists of digits and dots
    // already.
    setup.Write(kAppNameLabel, SingleLineText(info.FileDescription));
    setup.Write(kAppVersionLabel, info.FixedVersionText());
    setup.Write(kAppPublisherLabel, SingleLineText(info.CompanyName));
    return true;
}

bool CopyVersionInformation(const std::string& filePath, SetupRows& setup) {
    const FileVersionInfo info(filePath);
    return CopyVersionInformation(info, setup);
}

} // namespace quarix
