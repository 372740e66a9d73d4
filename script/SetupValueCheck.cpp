// The checks of the setup values: characters the script cannot hold, the application
// name, the version, the license file (there and decodable), the web site, the install path, and
// "$" that the installer reads as a variable.
#include "model/DestinationFolder.h"
#include "model/InstallerFileName.h"
#include "model/LabelledRows.h"
#include "model/SetupLabels.h"
#include "model/SetupRowTable.h"
#include "model/Strings.h"
#include "model/WindowsNameRules.h"
#include "platform/AsciiText.h"
#include "platform/FileIo.h"
#include "platform/LocalText.h"
#include "platform/PlatformError.h"
#include "script/CheckContext.h"
#include "script/CustomCode.h"
#include "script/LicenseText.h"
#include "script/ScriptValues.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace quarix {

namespace {

// Judges the setup values row by row and reports what it finds as errors or warnings under the
// row's label, through the one CheckContext that the checks share; nothing is returned.
// CheckSetupValues drives it: a first pass over the carried rows marks those with characters the
// script cannot quote, and the marks then decide which of the narrower checks still run. Those
// checks mostly stop at their first finding, so a row is not flooded with messages that have one
// cause. CheckInstallerFile asks the context which rows already have errors, so it works only
// after the others have reported.
constexpr size_t kLongestFileName = 255;
constexpr size_t kVersionParts = 4;
// The largest value 16 bits hold. InstallerVersion cuts parts to the same width, so a part that
// passes IsPlainNumber is not changed by that cut.
constexpr unsigned long kLargestVersionPart = 65535;
constexpr std::string_view kVersionAdvice =
    "Use up to four numbers from 0 to 65535 separated by dots, such as 1.2.3.4.";

// The values the installer shows, whose "$" words must not stand for something else.
// A "$" in the version is refused by the version's own check.
constexpr std::array<std::string_view, 3> kShownLabels = {
    kAppNameLabel,
    kAppPublisherLabel,
    kAppWebSiteLabel,
};

// Takes digits only, so a sign, a blank or an empty part fails. Leading zeros pass: "007" counts
// as 7.
bool IsPlainNumber(std::string_view part) {
    if (part.empty()) {
        return false;
    }
    unsigned long value = 0;
    for (const char c : part) {
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + static_cast<unsigned long>(c - '0');
        // Tested after each digit, not once at the end, so the number cannot overflow however long
        // the part is: before a multiplication it is at most 65535, and the result at most 655359.
        // "65536" fails at its last digit, when 6553 becomes 65536.
        if (value > kLargestVersionPart) {
            return false;
        }
    }
    return true;
}

// The version makensis writes into the installer: each part as the generator reads it,
// kept to 16 bits as makensis keeps it.
std::string InstallerVersion(std::string_view version) {
    // Used for the messages of CheckVersion, which show the user the version that would result
    // from a bad value.
    const std::vector<std::string> parts =
        Strings::SplitText(NormaliseVersion(version).Numeric, ".", 0);
    std::string result;
    for (const std::string& part : parts) {
        if (!result.empty()) {
            result += '.';
        }
        // The cast wraps instead of clamping: a part read as 70000 comes out as 4464, and 65536 as
        // 0. Each part adds at least one digit, so an empty result above means that no dot is due
        // yet.
        result += std::to_string(static_cast<std::uint16_t>(DecimalOrZero(part)));
    }
    return result;
}

// Runs even for a name with an unsafe character, as a blank name or a bad ending is a separate
// problem. The flag only silences the search for forbidden characters, since CheckSetupValues has
// by then reported one for this row.
void CheckName(CheckContext& context, const std::string& name, bool hasUnsafeCharacter) {
    // True for an empty name as well as for one of blanks and tabs. The return below also
    // guarantees that name.back() further down has a character to read.
    if (name.find_first_not_of(" \t") == std::string::npos) {
        context.SetupProblem(
            Severity::Error, kAppNameLabel,
            "No application name is given: the uninstaller would delete the uninstall entries "
            "of every program on the computer, so the installer is not built. Type the name.");
        return;
    }
    if (!hasUnsafeCharacter) {
        for (const char c : name) {
            if (IsForbiddenInWindowsName(c)) {
                std::string what = "a control character";
                // Without the cast, the bytes of a non-ASCII character would be negative where
                // char is signed, and so pass for control characters. A real control character is
                // described in words because it would not show in the message.
                if (static_cast<unsigned char>(c) >= 0x20) {
                    what = {'"', c, '"'};
                }
                context.SetupProblem(
                    Severity::Error, kAppNameLabel,
                    "The name contains " + what +
                        ", which Windows file and registry key names cannot hold, and the name "
                        "names the installer, its folders and its uninstall entry. Remove it.");
                // One message per name is enough, so the first forbidden character ends the
                // search.
                break;
            }
        }
    }
    if (name.back() == '.' || name.back() == ' ') {
        context.SetupProblem(Severity::Error, kAppNameLabel,
                             std::string("The name ends in ") +
                                 (name.back() == '.' ? "a dot" : "a blank") +
                                 ", which Windows drops from folder names, so the install and "
                                 "Start-menu folders would not carry the name. Remove it.");
    }
}

// The "${...}" words of the value that name no known row, the first one; empty when all do.
std::string UnknownDefineIn(std::string_view value) {
    for (size_t at = value.find("${"); at != std::string_view::npos; at = value.find("${", at)) {
        const size_t close = value.find('}', at);
        // With "a${X}b", at is 1 and close is 4, so the word is the four characters "${X}" and the
        // define inside it is "X". Without a closing brace the word runs to the end of the value.
        const std::string_view word =
            value.substr(at, close == std::string_view::npos ? close : close + 1 - at);
        // An unclosed word gets no row and is therefore reported as unknown. That also keeps the
        // subtraction of 3 to closed words, which have at least the three characters of "${}".
        const SetupRowDefinition* row = close == std::string_view::npos
                                            ? nullptr
                                            : SetupRowOfDefine(word.substr(2, word.size() - 3));
        // The null test has to come first, as the others read the row. The define must match to
        // the letter even when the lookup has found a row, and the installer file's own define is
        // refused because the file name would then be made of itself.
        if (row == nullptr || row->define != word.substr(2, word.size() - 3) ||
            row->label == kInstallerFileLabel) {
            return std::string(word);
        }
        // Here close is a real position, as an unclosed word has returned above. Going on from the
        // brace moves the search past this word, so the loop ends.
        at = close;
    }
    return {};
}

// The installer's file name: a name Windows can hold, of a program it runs. Where the name
// grows too long through the application's name, the name's row says so, as the name is
// what the user shortens; a row already in error is not blamed twice.
void CheckInstallerFile(CheckContext& context) {
    const SetupRows& setup = context.project.setup;
    const std::string value = InstallerFileValue(setup);
    if (Strings::Trim(value).empty()) {
        context.SetupProblem(Severity::Error, kInstallerFileLabel,
                             "The installer needs a file name. Type one, such as " +
                                 Quoted(kDefaultInstallerFile) + ", or choose (default).");
        return;
    }
    // Settled before InstallerFileName is called, so that the length and the characters judged
    // below are those of a name whose defines are all known.
    const std::string unknown = UnknownDefineIn(value);
    if (!unknown.empty()) {
        context.SetupProblem(Severity::Error, kInstallerFileLabel,
                             Quoted(unknown) + " in " + Quoted(value) +
                                 " is not a setup row's define, so the installer's file name is "
                                 "not known before makensis runs. Use the rows' defines, such as "
                                 "${APPLICATION_NAME} and ${APPLICATION_VERSION}.");
        return;
    }
    // A value of "${APPLICATION_VERSION}.exe" is left alone when the version's row has an error:
    // the file name would inherit the fault, and correcting the version may cure it.
    for (const SetupRowDefinition& row : kSetupRowTable) {
        std::string word = "${";
        word += row.define;
        word += '}';
        if (value.find(word) != std::string::npos && context.HasSetupError(row.label)) {
            return;
        }
    }
    const std::string name = InstallerFileName(setup);
    // Searched in the value as typed, because the define is what tells whether the application's
    // name contributes to the length.
    const bool grownByName = value.find("${APPLICATION_NAME}") != std::string::npos;
    // Counts bytes, not characters, so a name in a non-Latin script reaches the limit with fewer
    // than 255 characters.
    if (name.size() > kLongestFileName) {
        const std::string_view label = grownByName ? kAppNameLabel : kInstallerFileLabel;
        context.SetupProblem(Severity::Error, label,
                             "The installer's file name, " + Quoted(value) + ", would be " +
                                 std::to_string(name.size()) +
                                 " bytes long, more than the 255 a file name may have. " +
                                 (grownByName ? "Shorten the name." : "Shorten it."));
        return;
    }
    // An empty refusal means the name is accepted; otherwise its text opens the message.
    const std::string refusal = FileNameRefusal(name);
    if (!refusal.empty()) {
        context.SetupProblem(Severity::Error, kInstallerFileLabel,
                             refusal + " The installer is written beside the script under this "
                                       "name: change it.");
        return;
    }
    // The length is tested first because size() - 4 would wrap round for a shorter name and make
    // substr throw. Case does not matter: "Setup.EXE" passes.
    if (name.size() < 4 || !EqualIgnoringAsciiCase(name.substr(name.size() - 4), ".exe")) {
        context.SetupProblem(Severity::Warning, kInstallerFileLabel,
                             "The installer's file name " + Quoted(name) +
                                 " does not end in \".exe\", so Windows does not start it as a "
                                 "program when it is opened. End it with \".exe\".");
    }
}

void CheckVersion(CheckContext& context, const std::string& version) {
    const std::vector<std::string> parts =
        Strings::SplitText(ReplaceFirst(version, "v", ""), ".", 0);
    // A fifth part is reported by itself, and the parts are then not judged one by one.
    if (parts.size() > kVersionParts) {
        context.SetupProblem(Severity::Error, kAppVersionLabel,
                             Quoted(version) +
                                 " has more than four parts, so the installer would carry "
                                 "the version " +
                                 InstallerVersion(version) + ". " + std::string(kVersionAdvice));
        return;
    }
    for (size_t index = 0; index < parts.size(); ++index) {
        const std::string& part = parts[index];
        if (IsPlainNumber(part)) {
            continue;
        }
        // The first three parts go into defines without quotes, where a blank splits them.
        const bool splits = index < 3 && part.find_first_of(" \t") != std::string::npos;
        context.SetupProblem(
            Severity::Error, kAppVersionLabel,
            splits ? "The version part " + Quoted(part) +
                         " holds a blank, and makensis rejects it. " + std::string(kVersionAdvice)
                   : "The version part " + Quoted(part) +
                         " is not a number from 0 to 65535, so the installer would carry the "
                         "version " +
                         InstallerVersion(version) + ". " + std::string(kVersionAdvice));
        return;
    }
}

void CheckLicense(CheckContext& context, const std::string& license) {
    if (license.empty() || license == kNoneValue) {
        return;
    }
    std::string path;
    // FileTrouble also fills in path, which the message and the reading below use, so it has to be
    // called before either.
    if (const std::optional<std::string> trouble = context.FileTrouble(license, path)) {
        context.SetupProblem(Severity::Error, kLicenseLabel,
                             "The license file " + Quoted(path) + " " + *trouble +
                                 ", so makensis cannot build the license page. Choose the file "
                                 "with the \"...\" button, or write (none) for no license page.");
        return;
    }
    if (path.empty()) {
        return; // only makensis can know the file
    }
    std::string bytes;
    try {
        bytes = ReadWholeFile(path);
    } catch (const PlatformError&) {
        return; // FileTrouble found it readable; a race is makensis's to report
    }
    // An empty file only earns a warning, as the page is still built, though without text; a file
    // that cannot be decoded stops the build and is an error.
    switch (JudgeLicenseText(bytes, !LocalTextIsUtf8())) {
    case LicenseText::Readable:
        return;
    case LicenseText::Empty:
        context.SetupProblem(Severity::Warning, kLicenseLabel,
                             "The license file " + Quoted(path) +
                                 " is empty, so the license page shows no text. Choose the "
                                 "license, or write (none) for no license page.");
        return;
    case LicenseText::Undecodable:
        context.SetupProblem(Severity::Error, kLicenseLabel,
                             "The license file " + Quoted(path) +
                                 " is neither text nor RTF that makensis can read (its bytes "
                                 "are not UTF-8, nor UTF-16 after a byte order mark), so "
                                 "makensis cannot build the license page. Save the license as "
                                 "UTF-8 text or RTF, or write (none) for no license page.");
        return;
    }
}

// The custom code file: makensis includes it, and the script calls only the known macros
// it defines, so a file without one, or a name that misses one by a letter, does nothing.
void CheckCustomCode(CheckContext& context, const std::string& file) {
    if (!NamesAFile(file)) {
        return;
    }
    std::string path;
    if (const std::optional<std::string> trouble = context.FileTrouble(file, path)) {
        context.SetupProblem(Severity::Error, kCustomCodeLabel,
                             "The custom code file " + Quoted(path) + " " + *trouble +
                                 ", so makensis cannot include it. Choose the file with the "
                                 "\"...\" button, or write (none) for no custom code.");
        return;
    }
    if (path.empty()) {
        return; // only makensis can know the file
    }
    std::string text;
    try {
        text = ReadWholeFile(path);
    } catch (const PlatformError&) {
        return; // FileTrouble found it readable; a race is makensis's to report
    }
    // Set only by an exact macro name. A file whose sole macro is a near miss therefore gets two
    // warnings: one with the likely name, and one that the file does nothing.
    bool known = false;
    for (const std::string& name : MacrosDefinedIn(text)) {
        if (const std::string_view meant = NearMissOfCustomMacro(name); !meant.empty()) {
            context.SetupProblem(Severity::Warning, kCustomCodeLabel,
                                 "The custom code file defines the macro " + Quoted(name) +
                                     ", which the installer never runs. Did you mean " +
                                     Quoted(meant) + "?");
        } else if (std::find(kCustomCodeMacros.begin(), kCustomCodeMacros.end(), name) !=
                   kCustomCodeMacros.end()) {
            known = true;
        }
    }
    if (!known) {
        context.SetupProblem(Severity::Warning, kCustomCodeLabel,
                             "The custom code file " + Quoted(path) +
                                 " defines none of the macros the installer runs (customHeader, "
                                 "customInit, customInstall, customUnInstall, customUnInit), so "
                                 "it does nothing.");
    }
}

void CheckWebSite(CheckContext& context, const std::string& site) {
    const auto startsWith = [&site](std::string_view scheme) {
        return site.size() > scheme.size() && SameLabel(site.substr(0, scheme.size()), scheme);
    };
    if (startsWith("http://") || startsWith("https://")) {
        return;
    }
    context.SetupProblem(
        Severity::Warning, kAppWebSiteLabel,
        site.empty() ? "No web site is given, so the link on the installer's finish "
                       "page leads nowhere. Type the address, such as "
                       "https://example.com/."
                     : Quoted(site) + " is not an http:// or https:// address, so the link on the "
                                      "installer's finish page may not open. Type the full "
                                      "address, such as https://example.com/.");
}

void CheckInstallPath(CheckContext& context, const std::string& path) {
    // "$PROGRAMFILES\App" begins with a variable, but "$$App" does not: the doubled dollar stands
    // for a plain "$", which leaves a relative path. The length test keeps path[1] in range.
    const bool variable = path.size() >= 2 && path[0] == '$' && path[1] != '$';
    const bool drive = path.size() >= 2 && path[1] == ':' &&
                       ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    const bool network = path.starts_with("\\\\");
    // Asks only whether the path has a fixed start. "C:\" passes here and is refused by
    // CheckInstallFolderIsOwn, which CheckSetupValues calls next.
    if (path == kDefaultValue || variable || drive || network) {
        return;
    }
    context.SetupProblem(Severity::Warning, kPathLabel,
                         Quoted(path) +
                             " begins with neither a $ variable (such as $PROGRAMFILES) nor a "
                             "drive (such as C:\\), so where the installer puts the files "
                             "depends on the folder it is started from. Begin it with one.");
}

} // namespace

void CheckSetupValues(CheckContext& context) {
    const SetupRows& setup = context.project.setup;
    // The values the script carries: the known rows first, in the order of their table
    // (name, version, publisher, web site, license...), then those fields.ini adds.
    const std::vector<std::string> labels = CarriedLabels(context.startup);
    // Runs parallel to labels: the flag at an index belongs to the label at the same index.
    std::vector<bool> unsafe(labels.size());
    for (size_t index = 0; index < labels.size(); ++index) {
        const std::string_view label = labels[index];
        const std::string what = UnsafeCharacterIn(setup.Read(label));
        unsafe[index] = !what.empty();
        if (unsafe[index]) {
            context.SetupProblem(Severity::Error, label,
                                 "The value contains " + what +
                                     ", which the script cannot hold inside its quotes, so "
                                     "makensis fails. Remove it.");
        } else {
            // Left out for an unsafe value, which already has an error that must be corrected
            // first.
            CheckValueText(context, label, setup.Read(label));
        }
    }
    // The fixed indices 0, 1 and 4 here and below rely on the order of CarriedLabels: name,
    // version, publisher, web site, license. If that order changes, the flags are read for the
    // wrong rows without any failure to show it.
    CheckName(context, setup.Read(kAppNameLabel), unsafe[0]);
    if (!unsafe[1]) {
        CheckVersion(context, setup.Read(kAppVersionLabel));
    }
    if (!unsafe[4]) {
        CheckLicense(context, setup.Read(kLicenseLabel));
    }
    // Looked up by label instead of by a fixed index, and skipped when the row is not carried. The
    // test against end() must stay first, since the index worked out after it would otherwise lie
    // outside the flags.
    if (const auto customCode = std::find(labels.begin(), labels.end(), kCustomCodeLabel);
        customCode != labels.end() && !unsafe[static_cast<size_t>(customCode - labels.begin())]) {
        CheckCustomCode(context, setup.Read(kCustomCodeLabel));
    }
    CheckWebSite(context, setup.Read(kAppWebSiteLabel));
    CheckInstallPath(context, setup.Read(kPathLabel));
    CheckInstallFolderIsOwn(context, setup.Read(kPathLabel));
    // Runs for unsafe values too, so a name can get one message for its characters and another for
    // its "$" words.
    for (const std::string_view label : kShownLabels) {
        CheckValueDollars(context, label, setup.Read(label));
    }
    // Last: it is made of the other rows' values, and judged after them.
    CheckInstallerFile(context);
}

} // namespace quarix
