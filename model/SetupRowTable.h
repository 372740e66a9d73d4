#pragma once

#include "model/LanguageList.h"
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
    // The listed programs follow the choices (the main program's row).
    bool programsFollow = false;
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
    // "(default)" stands for the folder the installer's kind installs into by default
    // (InstallPathDefault), not for defaultInScript.
    bool defaultFollowsKind = false;
    // Other defines and commands of the script made from this value, so that a makensis
    // error on one of their lines names this row. A key of fields.ini may not take any of
    // these define names.
    std::span<const std::string_view> alsoDefines{};
    std::span<const std::string_view> alsoCommands{};
};

namespace setup_rows {

inline constexpr std::array<std::string_view, 5> kPathChoices = {
    kDefaultValue, k32BitInstallPath, kPublisherInstallPath, k64BitInstallPath, kUserInstallPath};
inline constexpr std::array<std::string_view, 2> kArchitectureChoices = {k32BitValue, k64BitValue};
inline constexpr std::array<std::string_view, 3> kInstallForChoices = {
    kAllUsersValue, kCurrentUserValue, kAskValue};
inline constexpr std::array<std::string_view, 1> kMainProgramChoices = {kNoneValue};
inline constexpr std::array<std::string_view, 2> kYesNoChoices = {"no", "yes"};
inline constexpr std::array<std::string_view, 2> kCompressionChoices = {kZlibValue, kLzmaValue};
inline constexpr std::array<std::string_view, 1> kGraphicsChoices = {kDefaultValue};
inline constexpr std::array<std::string_view, 2> kInstallerFileChoices = {kDefaultValue,
                                                                          kEarlierInstallerFile};
inline constexpr std::array<std::string_view, 1> kInstallerFileCommands = {"OutFile"};
inline constexpr std::array<std::string_view, 2> kLanguagesCommands = {"!insertmacro MUI_LANGUAGE",
                                                                       "LangString"};
inline constexpr std::array<std::string_view, 3> kVersionDefines = {
    "APPLICATION_VERSION_MAJOR", "APPLICATION_VERSION_MINOR", "APPLICATION_VERSION_REVISION"};
inline constexpr std::array<std::string_view, 1> kVersionCommands = {"VIProductVersion"};
inline constexpr std::array<std::string_view, 3> kGraphicsDefines = {
    "MUI_WELCOMEFINISHPAGE_BITMAP", "MUI_HEADERIMAGE_BITMAP", "MUI_HEADERIMAGE_BITMAP_RTL"};
inline constexpr std::array<std::string_view, 2> kGraphicsCommands = {"Icon", "UninstallIcon"};

} // namespace setup_rows

// The rows in the order the reset appends those fields.ini does not list, and the order
// the checks take them in.
inline constexpr std::array<SetupRowDefinition, 16> kSetupRowTable = {{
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
     .defaultInScript = k32BitInstallPath,
     .defaultFollowsKind = true},
    // The rows of the installer's kind. The script carries each only when it differs
    // from its default, so a project that leaves them alone keeps its script.
    {.define = "INSTALL_ARCHITECTURE",
     .label = kArchitectureLabel,
     .defaultValue = k32BitValue,
     .aid = InputAid::Choices,
     .choices = setup_rows::kArchitectureChoices,
     .strict = true,
     .alwaysPresent = true},
    {.define = "INSTALL_FOR",
     .label = kInstallForLabel,
     .defaultValue = kAllUsersValue,
     .aid = InputAid::Choices,
     .choices = setup_rows::kInstallForChoices,
     .strict = true,
     .alwaysPresent = true},
    {.define = "MAIN_PROGRAM",
     .label = kMainProgramLabel,
     .defaultValue = kNoneValue,
     .aid = InputAid::Choices,
     .choices = setup_rows::kMainProgramChoices,
     .programsFollow = true,
     .strict = true,
     .alwaysPresent = true},
    {.define = "DESKTOP_SHORTCUT",
     .label = kDesktopShortcutLabel,
     .defaultValue = "no",
     .aid = InputAid::Choices,
     .choices = setup_rows::kYesNoChoices,
     .strict = true,
     .alwaysPresent = true},
    {.define = "RUN_AFTER_INSTALL",
     .label = kRunAfterInstallLabel,
     .defaultValue = "no",
     .aid = InputAid::Choices,
     .choices = setup_rows::kYesNoChoices,
     .strict = true,
     .alwaysPresent = true},
    {.define = "INSTALL_COMPRESSION",
     .label = kCompressionLabel,
     .defaultValue = kZlibValue,
     .aid = InputAid::Choices,
     .choices = setup_rows::kCompressionChoices,
     .strict = true,
     .alwaysPresent = true},
    {.define = "INSTALLER_FILE",
     .label = kInstallerFileLabel,
     .defaultValue = kDefaultValue,
     .aid = InputAid::Choices,
     .choices = setup_rows::kInstallerFileChoices,
     .alwaysPresent = true,
     .defaultInScript = kDefaultInstallerFile,
     .alsoCommands = setup_rows::kInstallerFileCommands},
    // The installer's languages (LanguageList.h); the script carries them only when the
    // installer speaks more than English.
    {.define = "INSTALL_LANGUAGES",
     .label = kLanguagesLabel,
     .defaultValue = kDefaultLanguages,
     .aid = InputAid::Languages,
     .alwaysPresent = true,
     .alsoCommands = setup_rows::kLanguagesCommands},
    // An .nsh file of the user's own whose known macros the script calls; the script
    // carries it only when one is chosen.
    {.define = "INSTALL_CUSTOM_CODE",
     .label = kCustomCodeLabel,
     .defaultValue = kNoneValue,
     .aid = InputAid::Ellipsis,
     .alwaysPresent = true},
}};

// Where "(default)" installs for an installer of this architecture and kind: the user's
// own programs folder for the current user, else Program Files of the architecture.
// "Ask" starts from Program Files; its page moves a default folder to the user's own.
std::string_view InstallPathDefault(std::string_view architecture, std::string_view installFor);

// What "(default)" of the row stands for in the script of a project with these rows;
// empty when the row writes its value as it stands.
std::string_view DefaultInScript(const SetupRowDefinition& row, const SetupRows& setup);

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
