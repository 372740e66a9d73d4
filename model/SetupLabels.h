#pragma once

#include <string_view>

namespace quarix {

// The setup rows other parts of the program read or write by label. The generator
// reads them by these fixed texts, not through the field labels of fields.ini.
inline constexpr std::string_view kAppNameLabel = "Application Name";
inline constexpr std::string_view kAppVersionLabel = "Application Version";
inline constexpr std::string_view kAppPublisherLabel = "Application Publisher";
inline constexpr std::string_view kAppWebSiteLabel = "Application Website";
inline constexpr std::string_view kLicenseLabel = "Installation License";
inline constexpr std::string_view kGraphicsLabel = "Installation Graphics";
inline constexpr std::string_view kPathLabel = "Installation Path";

// The default values the reset writes; the generator gives them their meaning.
inline constexpr std::string_view kNoneValue = "(none)";
inline constexpr std::string_view kDefaultValue = "(default)";

// The "Installation Path" choice that puts the application in a folder of its publisher
// under Program Files.
inline constexpr std::string_view kPublisherInstallPath =
    "$PROGRAMFILES\\${APPLICATION_PUBLISHER}\\${APPLICATION_NAME}";

} // namespace quarix
