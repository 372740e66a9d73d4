/*
 * Opens no file: the text fields stay empty and the version is constant.
 */
#include "versioninfo/TFileInfo.h"

namespace quarix {

TFileInfo::TFileInfo(const std::string& /*path*/) {}

std::string TFileInfo::FixedVersionText() const {
    return "0.0.0.0";
}

} // namespace quarix
