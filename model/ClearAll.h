#pragma once

#include "model/Project.h"
#include "model/StartupData.h"

#include <string_view>

namespace quarix {

inline constexpr std::string_view kLicenseLabel = "Installation License";
inline constexpr std::string_view kGraphicsLabel = "Installation Graphics";
inline constexpr std::string_view kPathLabel = "Installation Path";
inline constexpr std::string_view kNoneValue = "(none)";
inline constexpr std::string_view kDefaultValue = "(default)";

// The reset: no files, the rows of fields.ini with empty values, then the license,
// graphics and path rows with their defaults and input aids.
void ClearAll(Project& project, const StartupData& startup);

} // namespace quarix
