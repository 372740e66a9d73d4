#include "script/ScriptValues.h"

#include "model/InstallerFileName.h"
#include "model/LanguageList.h"

#include "model/PathParts.h"
#include "model/Startup.h"
#include "model/Strings.h"
#include "platform/IniFile.h"

#include <stdexcept>
#include <vector>

namespace quarix {

namespace {

constexpr size_t kVersionPartCount = 4;

// Reads the theme's pictures. The reader lives only for these four reads.
void ReadGraphics(const StartupData& startup, ScriptValues& values) {
    const IniFile graphics(ConfigFile(startup, "graphics.ini"));
    const std::string theme = values.Get("INSTALL_GRAPHICS");
    values.Set("WizardBitmap", graphics.ReadString(theme, "wizard", kDefaultGraphic));
    values.Set("HeaderBitmap", graphics.ReadString(theme, "header", kDefaultGraphic));
    values.Set("InstallIcon", graphics.ReadString(theme, "icon", kDefaultGraphic));
    values.Set("UninstallIcon",
               UninstallIconFor(graphics.ReadString(theme, "icon", kDefaultGraphic)));
}

// The values the installer's kind decides: its architecture, who it installs for (and so
// the registry root of its Add/Remove entry), and its compression.
void ReadInstallerKind(ScriptValues& values) {
    const std::string_view yes = "yes";
    const std::string& installFor = values.Get("INSTALL_FOR");
    values.Set("Is64Bit",
               values.Get("INSTALL_ARCHITECTURE") == k64BitValue ? std::string(yes) : "");
    values.Set("Lzma", values.Get("INSTALL_COMPRESSION") == kLzmaValue ? std::string(yes) : "");
    // Anything but the two other choices installs for all users, as the check says.
    std::string mode = "all";
    if (installFor == kCurrentUserValue) {
        mode = "user";
    } else if (installFor == kAskValue) {
        mode = "ask";
    }
    // SHCTX is the root of the shell context the Ask page sets.
    values.Set("UninstallRoot", mode == "user" ? "HKCU" : (mode == "ask" ? "SHCTX" : "HKLM"));
    // An installer for all users looks where it always looked; the others also find an
    // installation of the other kind.
    values.Set("PreviousRoot", mode == "user" ? "HKCU" : "HKLM");
    values.Set("OtherPreviousRoot", mode == "user" ? "HKLM" : (mode == "ask" ? "HKCU" : ""));
    values.Set("InstallMode", std::move(mode));
}

} // namespace

std::int32_t DecimalOrZero(std::string_view text) {
    size_t at = 0;
    while (at < text.size() && text[at] == ' ') {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    if (at == text.size()) {
        return 0;
    }
    // The magnitude may reach 2^31 only for a negative number; stopping as soon as it
    // passes the limit keeps the sum far inside a 64-bit value.
    const long long limit = negative ? 2147483648LL : 2147483647LL;
    long long magnitude = 0;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c < '0' || c > '9') {
            return 0;
        }
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > limit) {
            return 0;
        }
    }
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

VersionParts NormaliseVersion(std::string_view version) {
    const std::string withoutV = ReplaceFirst(version, "v", "");
    std::vector<std::string> parts = Strings::SplitText(withoutV, ".", 0);
    parts.resize(kVersionPartCount, "0"); // pads with "0", or cuts after the fourth

    VersionParts result{parts[0], parts[1], parts[2], {}};
    for (std::string& part : parts) {
        part = std::to_string(DecimalOrZero(part));
    }
    result.Numeric = Strings::JoinText(parts, ".");
    return result;
}

std::string ReplaceFirst(std::string_view text, std::string_view what, std::string_view with) {
    std::string result(text);
    const size_t at = result.find(what);
    if (!what.empty() && at != std::string::npos) {
        result.replace(at, what.size(), with);
    }
    return result;
}

std::string UninstallIconFor(std::string_view installIcon) {
    const std::string_view name = FileNamePart(installIcon);
    const size_t folderLength = installIcon.size() - name.size();
    return std::string(installIcon.substr(0, folderLength)) +
           ReplaceFirst(name, "install", "uninstall");
}

bool NamesAFile(std::string_view value) {
    return !value.empty() && value != kNoneValue;
}

bool HasLicensePage(std::string_view licenseFile) {
    return !licenseFile.empty() && licenseFile != kNoneValue;
}

size_t ScriptValues::IndexOf(std::string_view name) {
    for (size_t index = 0; index < kSetupRowTable.size(); ++index) {
        if (kSetupRowTable[index].define == name) {
            return index;
        }
    }
    for (size_t index = 0; index < kWorkedOut.size(); ++index) {
        if (kWorkedOut[index] == name) {
            return kSetupRowTable.size() + index;
        }
    }
    return kUnknown;
}

const std::string& ScriptValues::Get(std::string_view name) const {
    const size_t index = IndexOf(name);
    if (index == kUnknown) {
        throw std::logic_error("no script value " + std::string(name));
    }
    return texts_[index];
}

void ScriptValues::Set(std::string_view name, std::string text) {
    const size_t index = IndexOf(name);
    if (index == kUnknown) {
        throw std::logic_error("no script value " + std::string(name));
    }
    texts_[index] = std::move(text);
}

ScriptValues ReadScriptValues(const SetupRows& setup, const StartupData& startup) {
    ScriptValues values;
    for (const SetupRowDefinition& row : kSetupRowTable) {
        std::string text = setup.Read(row.label);
        // A row of fixed choices left empty (a project made without it) keeps its default,
        // as does the languages row: no language is the default language.
        if (text.empty() && ((row.strict && !row.themesFollow) || row.aid == InputAid::Languages)) {
            text = row.defaultValue;
        }
        // The only place "(default)" turns into what the script carries.
        const std::string_view inScript = DefaultInScript(row, setup);
        if (!inScript.empty() && text == kDefaultValue) {
            text = inScript;
        }
        values.Set(row.define, std::move(text));
    }
    values.Set("INSTALLER_FILE", InstallerFileValue(setup));

    VersionParts version = NormaliseVersion(values.Get("APPLICATION_VERSION"));
    values.Set("VersionMajor", std::move(version.Major));
    values.Set("VersionMinor", std::move(version.Minor));
    values.Set("VersionRevision", std::move(version.Revision));
    const std::vector<std::string> numbers = Strings::SplitText(version.Numeric, ".", 0);
    values.Set("MajorNumber", numbers.at(0));
    values.Set("MinorNumber", numbers.at(1));
    values.Set("NumericVersion", std::move(version.Numeric));

    ReadGraphics(startup, values);
    const std::string_view yes = "yes";
    values.Set("LicensePage",
               HasLicensePage(values.Get("INSTALL_LICENSE")) ? std::string(yes) : "");
    values.Set("CustomCode", NamesAFile(values.Get("INSTALL_CUSTOM_CODE")) ? std::string(yes) : "");
    // RMDir removes the publisher's folder only when nothing else is left in it.
    values.Set("PublisherFolder",
               values.Get("INSTALL_PATH") == kPublisherInstallPath ? std::string(yes) : "");
    ReadInstallerKind(values);
    const std::vector<std::string> languages = LanguagesOf(values.Get("INSTALL_LANGUAGES"));
    const bool englishOnly = languages.size() == 1 && languages[0] == kEnglishLanguage;
    values.Set("Translated", englishOnly ? "" : std::string(yes));
    values.Set("AskLanguage", languages.size() > 1 ? std::string(yes) : "");
    return values;
}

} // namespace quarix
