#pragma once

#include "model/SetupLabels.h"
#include "model/SetupRows.h"
#include "model/StartupData.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quarix {

inline constexpr std::string_view kDefaultTheme = "nsis";
inline constexpr std::string_view kDefaultInstallPath = "$PROGRAMFILES\\${APPLICATION_NAME}";
inline constexpr std::string_view kDefaultGraphic = "nsis.bmp";

// The values of one generator run, each as it goes into the script: nothing is
// trimmed, quoted or escaped.
struct ScriptValues {
    std::string AppName;
    std::string AppVersion; // as typed; the "v" goes only from the parts below
    std::string AppPublisher;
    std::string AppWebSite;
    std::string LicenseFile;
    std::string InstallPath;
    std::string GraphicsTheme;
    std::string VersionMajor; // first three version parts, as typed
    std::string VersionMinor;
    std::string VersionRevision;
    std::string NumericVersion; // four integers joined with "."
    std::string WizardBitmap;
    std::string HeaderBitmap;
    std::string InstallIcon;
    std::string UninstallIcon; // the icon with "install" read as "uninstall" in its name
    std::string LicensePrefix; // ";" comments the license page out
};

// The version parts of a typed version: the three raw parts and the numeric form.
struct VersionParts {
    std::string Major;
    std::string Minor;
    std::string Revision;
    std::string Numeric;
};

// Reads the values from the setup rows and completes them from graphics.ini in the
// configuration folder. Never fails: missing rows read as empty, a missing file or section
// gives "nsis.bmp".
ScriptValues ReadScriptValues(const SetupRows& setup, const StartupData& startup);

// Drops the first "v", splits at ".", pads with "0" or cuts to four parts, and reads
// each part as a signed 32-bit decimal number.
VersionParts NormaliseVersion(std::string_view version);

// A strict decimal reader: leading blanks, at most one sign, then digits to the end,
// within the signed 32-bit range. Anything else (hexadecimal forms included) is 0.
std::int32_t DecimalOrZero(std::string_view text);

// The text with its first occurrence of `what` replaced; unchanged when absent.
std::string ReplaceFirst(std::string_view text, std::string_view what, std::string_view with);

// The install icon with the first "install" of its file name read as "uninstall"; the
// folders keep their names ("installer-art/app-install.ico" gives
// "installer-art/app-uninstall.ico").
std::string UninstallIconFor(std::string_view installIcon);

// ";" when the license value is empty or exactly "(none)", else empty.
std::string LicensePrefixFor(std::string_view licenseFile);

} // namespace quarix
