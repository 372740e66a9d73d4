#include "script/ScriptValues.h"

#include "model/ClearAll.h"
#include "model/PathParts.h"
#include "model/Startup.h"
#include "model/Strings.h"
#include "platform/IniFile.h"

#include <vector>

namespace quarix {

namespace {

constexpr size_t kVersionPartCount = 4;

// Reads the theme's pictures. The reader lives only for these four reads.
void ReadGraphics(const StartupData& startup, ScriptValues& values) {
    const IniFile graphics(ConfigFile(startup, "graphics.ini"));
    const std::string_view theme = values.GraphicsTheme;
    values.WizardBitmap = graphics.ReadString(theme, "wizard", kDefaultGraphic);
    values.HeaderBitmap = graphics.ReadString(theme, "header", kDefaultGraphic);
    values.InstallIcon = graphics.ReadString(theme, "icon", kDefaultGraphic);
    values.UninstallIcon = UninstallIconFor(graphics.ReadString(theme, "icon", kDefaultGraphic));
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

std::string LicensePrefixFor(std::string_view licenseFile) {
    return licenseFile.empty() || licenseFile == kNoneValue ? ";" : "";
}

ScriptValues ReadScriptValues(const SetupRows& setup, const StartupData& startup) {
    ScriptValues values;
    values.AppName = setup.Read(kAppNameLabel);
    values.AppVersion = setup.Read(kAppVersionLabel);
    values.AppPublisher = setup.Read(kAppPublisherLabel);
    values.AppWebSite = setup.Read(kAppWebSiteLabel);
    values.GraphicsTheme = setup.Read(kGraphicsLabel);
    values.InstallPath = setup.Read(kPathLabel);
    values.LicenseFile = setup.Read(kLicenseLabel);

    VersionParts version = NormaliseVersion(values.AppVersion);
    values.VersionMajor = std::move(version.Major);
    values.VersionMinor = std::move(version.Minor);
    values.VersionRevision = std::move(version.Revision);
    values.NumericVersion = std::move(version.Numeric);

    if (values.GraphicsTheme == kDefaultValue) {
        values.GraphicsTheme = kDefaultTheme;
    }
    if (values.InstallPath == kDefaultValue) {
        values.InstallPath = kDefaultInstallPath;
    }
    ReadGraphics(startup, values);
    values.LicensePrefix = LicensePrefixFor(values.LicenseFile);
    return values;
}

} // namespace quarix
