#pragma once

#include "model/SetupLabels.h"
#include "model/SetupRowTable.h"
#include "model/SetupRows.h"
#include "model/StartupData.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quarix {

inline constexpr std::string_view kDefaultGraphic = "nsis.bmp";

// The values of one generator run, each as it goes into the script: nothing is trimmed,
// quoted or escaped. One list names them all, and the script layout uses these names:
// first the known setup rows by their defines (kSetupRowTable, "(default)" already
// mapped to what the script carries), then the values worked out from them.
class ScriptValues {
public:
    static constexpr size_t kUnknown = static_cast<size_t>(-1);

    // The worked-out values, after the rows.
    static constexpr std::array<std::string_view, 26> kWorkedOut = {
        "VersionMajor",      // first three version parts, as typed
        "VersionMinor",      //
        "VersionRevision",   //
        "NumericVersion",    // four integers joined with "."
        "MajorNumber",       // the first two of those integers
        "MinorNumber",       //
        "WizardBitmap",      // the theme's pictures, from graphics.ini
        "HeaderBitmap",      //
        "InstallIcon",       //
        "UninstallIcon",     // the icon with "install" read as "uninstall" in its name
        "LicensePage",       // set when the installer shows the license page
        "PublisherFolder",   // set when the install folder lies in the publisher's folder
        "DisplayIcon",       // the program the Add/Remove entry shows, "$" doubled; set by
                             // the generator, which knows the file rows
        "Is64Bit",           // set for a 64-bit installer
        "InstallMode",       // "all", "user" or "ask": who the installer installs for
        "UninstallRoot",     // the registry root of the Add/Remove entry
        "PreviousRoot",      // where the upgrade check looks for an installed version first
        "OtherPreviousRoot", // and then; empty when it looks in one root only
        "Lzma",              // set for solid LZMA compression
        "MainProgram",       // the main program below $INSTDIR, "$" doubled; empty for none.
                             // Set by the generator, as are the next three
        "MainProgramFolder", // its folder, where its links start, "$" doubled
        "DesktopLink",       // set when a desktop link to the main program is made
        "RunAfter",          // set when the finish page offers to run it
        "CustomCode",        // set when a custom code file is chosen
        "Translated",        // set when the installer speaks more than English alone: its
                             // own texts are then language strings, and it is Unicode
        "AskLanguage",       // set when it has several languages to ask for at start
    };

    ScriptValues() : texts_(Count()) {}

    static size_t Count() { return kSetupRowTable.size() + kWorkedOut.size(); }
    // The index of a value's name, or kUnknown.
    static size_t IndexOf(std::string_view name);

    const std::string& At(size_t index) const { return texts_[index]; }
    // By name; an unknown name is a fault of the program (std::logic_error).
    const std::string& Get(std::string_view name) const;
    void Set(std::string_view name, std::string text);

private:
    std::vector<std::string> texts_;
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

// A file row's value (a custom code file) names a file unless it is empty or "(none)".
bool NamesAFile(std::string_view value);

// The license page is shown unless the license value is empty or exactly "(none)".
bool HasLicensePage(std::string_view licenseFile);

} // namespace quarix
