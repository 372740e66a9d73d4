#pragma once

#include "model/SetupLabels.h"
#include "model/SetupRows.h"
#include "model/StartupData.h"

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quarix {

// One setup row that Quarix itself knows: everything the reset, the generator, the
// import, the checks and `quarix-cli set` need to know of it. Rows that fields.ini adds
// beyond these are plain text rows the script carries as defines of their keys.
struct SetupRowDefinition {
    // The define the script carries the value in, and the row's key in fields.ini. The
    // script layout names the value by it too: <APPLICATION_NAME>.
    std::string_view define{};
    std::string_view label{};
    // What the reset writes.
    std::string_view defaultValue{};
    InputAid aid = InputAid::None;
    // The drop-down choices, the default first; the graphics themes of graphics.ini follow
    // them when `themesFollow` is set.
    std::span<const std::string_view> choices{};
    bool themesFollow = false;
    // Only one of the choices may be set (quarix-cli set refuses anything else); otherwise
    // the choices are suggestions and any text may be typed.
    bool strict = false;
    // The reset makes the row even when fields.ini does not list it.
    bool alwaysPresent = false;
    // The script carries the value in its define and the import reads it back. Every known
    // row does today; a row kept outside the script (a setting of the build, say) would
    // be left out of the import and of the checks of script text.
    bool carriedByScript = true;
    // What "(default)" stands for in the script. Empty: the value is written as it stands.
    // The generator maps it here and nowhere else, so a later row that moves the default
    // install path (a 64-bit or current-user install) changes only this mapping: the path
    // row would then carry a neutral value that the layout's InstallDir line alone turns
    // into the folder the other row chooses.
    std::string_view defaultInScript{};
    // Other defines and commands of the script made from this value, so that a makensis
    // error on one of their lines names this row. A key of fields.ini may not take any of
    // these define names.
    std::span<const std::string_view> alsoDefines{};
    std::span<const std::string_view> alsoCommands{};
};

namespace setup_rows {

inline constexpr std::array<std::string_view, 3> kPathChoices = {
    kDefaultValue, "$PROGRAMFILES\\${APPLICATION_NAME}", kPublisherInstallPath};
inline constexpr std::array<std::string_view, 1> kGraphicsChoices = {kDefaultValue};
inline constexpr std::array<std::string_view, 2> kInstallerFileChoices = {kDefaultValue,
                                                                          kEarlierInstallerFile};
inline constexpr std::array<std::string_view, 1> kInstallerFileCommands = {"OutFile"};
inline constexpr std::array<std::string_view, 3> kVersionDefines = {
    "APPLICATION_VERSION_MAJOR", "APPLICATION_VERSION_MINOR", "APPLICATION_VERSION_REVISION"};
inline constexpr std::array<std::string_view, 1> kVersionCommands = {"VIProductVersion"};
inline constexpr std::array<std::string_view, 3> kGraphicsDefines = {
    "MUI_WELCOMEFINISHPAGE_BITMAP", "MUI_HEADERIMAGE_BITMAP", "MUI_HEADERIMAGE_BITMAP_RTL"};
inline constexpr std::array<std::string_view, 2> kGraphicsCommands = {"Icon", "UninstallIcon"};

} // namespace setup_rows

// The rows in the order the reset appends those fields.ini does not list, and the order
// the checks take them in.
inline constexpr std::array<SetupRowDefinition, 9> kSetupRowTable = {{
    {.define = "APPLICATION_NAME", .label = kAppNameLabel},
    {.define = "APPLICATION_VERSION",
     .label = kAppVersionLabel,
     .alsoDefines = setup_rows::kVersionDefines,
     .alsoCommands = setup_rows::kVersionCommands},
    {.define = "APPLICATION_PUBLISHER", .label = kAppPublisherLabel},
    {.define = "APPLICATION_WEB_SITE", .label = kAppWebSiteLabel},
    {.define = "INSTALL_LICENSE",
     .label = kLicenseLabel,
     .defaultValue = kNoneValue,
     .aid = InputAid::Ellipsis,
     .alwaysPresent = true},
    {.define = "INSTALL_GRAPHICS",
     .label = kGraphicsLabel,
     .defaultValue = kDefaultValue,
     .aid = InputAid::Choices,
     .choices = setup_rows::kGraphicsChoices,
     .themesFollow = true,
     .strict = true,
     .alwaysPresent = true,
     .defaultInScript = "nsis",
     .alsoDefines = setup_rows::kGraphicsDefines,
     .alsoCommands = setup_rows::kGraphicsCommands},
    {.define = "INSTALL_PATH",
     .label = kPathLabel,
     .defaultValue = kDefaultValue,
     .aid = InputAid::Choices,
     .choices = setup_rows::kPathChoices,
     .alwaysPresent = true,
     .defaultInScript = "$PROGRAMFILES\\${APPLICATION_NAME}"},
    {.define = "INSTALLER_FILE",
     .label = kInstallerFileLabel,
     .defaultValue = kDefaultValue,
     .aid = InputAid::Choices,
     .choices = setup_rows::kInstallerFileChoices,
     .alwaysPresent = true,
     .defaultInScript = kDefaultInstallerFile,
     .alsoCommands = setup_rows::kInstallerFileCommands},
    // An .nsh file of the user's own whose known macros the script calls; the script
    // carries it only when one is chosen.
    {.define = "INSTALL_CUSTOM_CODE",
     .label = kCustomCodeLabel,
     .defaultValue = kNoneValue,
     .aid = InputAid::Ellipsis,
     .alwaysPresent = true},
}};

// The known row whose define is `define` (letter case aside), or nothing.
const SetupRowDefinition* SetupRowOfDefine(std::string_view define);

// The drop-down choices of a row, with the themes where they follow.
std::vector<std::string> ChoicesOf(const SetupRowDefinition& row, const StartupData& startup);

// A row that fields.ini adds beyond the known ones: its key is the define that carries it.
struct ExtraSetupRow {
    std::string define;
    std::string label;
};

// The keys of fields.ini that are not known rows, in file order.
std::vector<ExtraSetupRow> ExtraSetupRows(const StartupData& startup);

// The labels of every value the script carries: the known rows, then the added ones.
std::vector<std::string> CarriedLabels(const StartupData& startup);

// The reason fields.ini cannot be used as it is, or empty text: a known key under
// another label (the script would carry one row's value and the form show another), an
// added key that is no plain define name, that names a define the script writes itself,
// or that gives no label. Such a key would lose its value on the next save.
std::string FieldKeysProblem(const StartupData& startup);

} // namespace quarix
