/*
 * Builds the title from one FileVersionInfo object, so both parts describe the same executable.
 */
#include "versioninfo/ProgramVersion.h"

#include "versioninfo/FileVersionInfo.h"

namespace quarix {

std::string ProgramVersionTitle(const std::string& executablePath) {
    const FileVersionInfo info(executablePath);
    return info.FileDescription + " v" + info.FixedVersionText();
}

} // namespace quarix
