#include "versioninfo/ProgramVersion.h"

namespace quarix {

std::string ProgramVersionTitle(const std::string& /*executablePath*/) {
    // Set by the build from the project's name and version.
    return std::string(QUARIX_PRODUCT_NAME) + " v" + QUARIX_PRODUCT_VERSION;
}

} // namespace quarix
