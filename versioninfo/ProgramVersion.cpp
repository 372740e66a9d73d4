#include "versioninfo/ProgramVersion.h"

#ifdef _WIN32
#include "versioninfo/FileVersionInfo.h"
#endif

namespace quarix {

#ifdef _WIN32

std::string ProgramVersionTitle(const std::string& executablePath) {
    const FileVersionInfo info(executablePath);
    return info.FileDescription + " v" + info.FixedVersionText();
}

#else

std::string ProgramVersionTitle(const std::string& /*executablePath*/) {
    // Set by the build from the project's name and version.
    return std::string(QUARIX_PRODUCT_NAME) + " v" + QUARIX_PRODUCT_VERSION;
}

#endif

} // namespace quarix
