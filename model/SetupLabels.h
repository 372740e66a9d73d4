#pragma once

#include <string_view>

namespace quarix {

// The labels of the known setup rows. The table of rows (SetupRowTable.h) names each row
// by one of these; code that reads or writes a row by label uses the same constant.
// Start-up refuses a fields.ini that gives a known row's key another label.
inline constexpr std::string_view kAppNameLabel = "Application Name";
inline constexpr std::string_view kAppVersionLabel = "Application Version";
inline constexpr std::string_view kAppPublisherLabel = "Application Publisher";
inline constexpr std::string_view kAppWebSiteLabel = "Application Website";
inline constexpr std::string_view kLicenseLabel = "Installation License";
inline constexpr std::string_view kGraphicsLabel = "Installation Graphics";
inline constexpr std::string_view kPathLabel = "Installation Path";
inline constexpr std::string_view kInstallerFileLabel = "Installer File";
inline constexpr std::string_view kCustomCodeLabel = "Custom Code";
inline constexpr std::string_view kArchitectureLabel = "Installer Architecture";
inline constexpr std::string_view kInstallForLabel = "Install For";
inline constexpr std::string_view kMainProgramLabel = "Main Program";
inline constexpr std::string_view kDesktopShortcutLabel = "Desktop Shortcut";
inline constexpr std::string_view kRunAfterInstallLabel = "Run After Install";
inline constexpr std::string_view kCompressionLabel = "Compression";
inline constexpr std::string_view kLanguagesLabel = "Languages";

// The default values the reset writes (the table says where); the generator gives them
// their meaning.
inline constexpr std::string_view kNoneValue = "(none)";
inline constexpr std::string_view kDefaultValue = "(default)";

// The choices of the installer's kind. The first of each list is the default and keeps
// the installer as it always was.
inline constexpr std::string_view k32BitValue = "32-bit";
inline constexpr std::string_view k64BitValue = "64-bit";
inline constexpr std::string_view kAllUsersValue = "All users";
inline constexpr std::string_view kCurrentUserValue = "Current user";
inline constexpr std::string_view kAskValue = "Ask";
inline constexpr std::string_view kZlibValue = "zlib";
inline constexpr std::string_view kLzmaValue = "LZMA (smallest)";

// The "Installation Path" choice that puts the application in a folder of its publisher
// under Program Files.
inline constexpr std::string_view kPublisherInstallPath =
    "$PROGRAMFILES\\${APPLICATION_PUBLISHER}\\${APPLICATION_NAME}";

// The installer's file name that "(default)" stands for: named as installers are, so a
// download folder shows what the file is.
inline constexpr std::string_view kDefaultInstallerFile =
    "${APPLICATION_NAME} ${APPLICATION_VERSION} Setup.exe";
// The name every script had before the name became a row; such a script keeps it.
inline constexpr std::string_view kEarlierInstallerFile =
    "${APPLICATION_NAME}${APPLICATION_VERSION}.exe";
// Where "(default)" installs: Program Files of the installer's kind, or the user's own
// programs folder for an installation for the current user.
inline constexpr std::string_view k32BitInstallPath = "$PROGRAMFILES\\${APPLICATION_NAME}";
inline constexpr std::string_view k64BitInstallPath = "$PROGRAMFILES64\\${APPLICATION_NAME}";
inline constexpr std::string_view kUserInstallPath = "$LOCALAPPDATA\\Programs\\${APPLICATION_NAME}";

} // namespace quarix
