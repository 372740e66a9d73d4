// The checks of the setup values' text as makensis and the installer read it: bytes that
// are not UTF-8, control characters and lengths that makensis refuses or the installer
// cuts, "$" words that would show something other than what was typed, and an install
// path that is not a folder of the product's own.
#include "model/SetupLabels.h"
#include "model/Utf8Text.h"
#include "platform/AsciiText.h"
#include "platform/LocalText.h"
#include "script/CheckContext.h"
#include "script/NsisVariables.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace quarix {

namespace {

// An installer's strings hold this many UTF-16 units with their terminating NUL, in the
// standard NSIS build; makensis and the installer cut what is longer.
constexpr size_t kLongestInstallerString = 1024 - 1;

// The longest text the script puts around a value in one string: the uninstall key
// around the name, the finish page's link text around the publisher.
constexpr std::string_view kUninstallKey =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
constexpr std::string_view kFinishLinkText = "Visit the  site for the latest news";

constexpr std::string_view kPlainDollarAdvice = "Write $$ where you mean a plain $.";

size_t FrameLength(std::string_view label) {
    if (label == kAppNameLabel) {
        return kUninstallKey.size();
    }
    if (label == kAppPublisherLabel) {
        return kFinishLinkText.size();
    }
    return 0;
}

bool IsNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// The "$" words of a value that makensis reads when it builds the installer: a define
// "${...}", a language string "$(...)", an environment variable "$%...%" or an escape
// such as "$\n"; and the words it does not know, which it warns about and keeps.
struct DollarWords {
    std::string compileTime; // the first one, as written
    std::string unknown;
};

DollarWords FindDollarWords(std::string_view text) {
    DollarWords words;
    for (size_t at = text.find('$'); at != std::string_view::npos; at = text.find('$', at)) {
        if (at + 1 >= text.size()) {
            break;
        }
        const char next = text[at + 1];
        if (next == '$') {
            at += 2;
            continue;
        }
        const auto closedBy = [&](char close) {
            const size_t end = text.find(close, at + 2);
            return std::string(text.substr(at, end == std::string_view::npos ? end : end + 1 - at));
        };
        std::string word;
        if (next == '{') {
            word = closedBy('}');
        } else if (next == '(') {
            word = closedBy(')');
        } else if (next == '%') {
            word = closedBy('%');
        } else if (next == '\\') {
            word = std::string(text.substr(at, 3));
        }
        if (!word.empty()) {
            if (words.compileTime.empty()) {
                words.compileTime = std::move(word);
            }
            at += 2;
            continue;
        }
        size_t end = at + 1;
        while (end < text.size() && IsNameChar(text[end])) {
            ++end;
        }
        if (end > at + 1 && words.unknown.empty() &&
            RuntimeVariables(text.substr(at, end - at)).empty()) {
            words.unknown = std::string(text.substr(at, end - at));
        }
        at = end;
    }
    return words;
}

std::string FirstControlCharacter(std::string_view text, bool tabsToo) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && (tabsToo || c != '\t')) || byte == 0x7F) {
            char shown[8];
            std::snprintf(shown, sizeof shown, "\\x%02X", byte);
            return shown;
        }
    }
    return {};
}

// Folders whose name alone is no place for a product's files.
constexpr std::array<std::string_view, 5> kSystemFolderNames = {
    "Windows", "Program Files", "Program Files (x86)", "ProgramData", "Users",
};

// What the path names when it is not a folder of the product's own (a drive root, a
// folder of Windows or of the user), described for a message; empty otherwise.
std::string SharedFolderNamedBy(std::string_view path) {
    while (!path.empty() && (path.back() == '\\' || path.back() == '/')) {
        path.remove_suffix(1);
    }
    const bool drive = path.size() >= 2 && path[1] == ':' &&
                       ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    if (drive && path.size() == 2) {
        return "the root of a drive";
    }
    if (path.starts_with("\\\\") &&
        std::count(path.begin(), path.end(), '\\') + std::count(path.begin(), path.end(), '/') <=
            3) {
        return "the root of a network share";
    }
    if (drive && (path[2] == '\\' || path[2] == '/')) {
        const std::string_view rest = path.substr(3);
        for (const std::string_view folder : kSystemFolderNames) {
            if (EqualIgnoringAsciiCase(rest, folder)) {
                return "a folder of Windows";
            }
        }
    }
    const std::vector<RuntimeVariable> variables = RuntimeVariables(path);
    if (variables.size() == 1 && variables[0].at == 0 &&
        variables[0].name.size() + 1 == path.size()) {
        return variables[0].startsEmpty ? "a variable that starts empty"
                                        : "a folder of Windows or of the user";
    }
    return {};
}

bool LeadsOutward(std::string_view path) {
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find_first_of("\\/", start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        if (path.substr(start, end - start) == "..") {
            return true;
        }
        start = end + 1;
    }
    return false;
}

} // namespace

void CheckValueText(CheckContext& context, std::string_view label, const std::string& value) {
    if (LocalTextIsUtf8() && !IsValidUtf8(value)) {
        context.SetupProblem(Severity::Error, label,
                             Quoted(value) +
                                 " holds bytes that are not UTF-8 text (shown as \\x and their "
                                 "code), and makensis refuses a script with them. Type the "
                                 "value again.");
        return;
    }
    // The name has its own message for control characters, which Windows names cannot hold.
    const std::string control =
        label == kAppNameLabel ? std::string() : FirstControlCharacter(value, false);
    if (!control.empty()) {
        context.SetupProblem(Severity::Error, label,
                             "The value contains a control character (" + control +
                                 "), which makensis cannot read in a script line. Remove it.");
    }
    const size_t length = Utf16Length(value) + FrameLength(label);
    if (length > kLongestInstallerString) {
        context.SetupProblem(
            Severity::Error, label,
            "The value is " + std::to_string(Utf16Length(value)) +
                " characters long; in the installer it makes a text of " + std::to_string(length) +
                " characters, more than the 1,023 an NSIS installer holds, so it would be cut "
                "or makensis would fail. Shorten it.");
    }
}

void CheckValueDollars(CheckContext& context, std::string_view label, const std::string& value) {
    const DollarWords words = FindDollarWords(value);
    if (!words.compileTime.empty()) {
        context.SetupProblem(Severity::Error, label,
                             "makensis replaces " + Quoted(words.compileTime) + " in " +
                                 Quoted(value) +
                                 " when it builds the installer, so the installer would not "
                                 "show the value as typed. " +
                                 std::string(kPlainDollarAdvice));
        return;
    }
    const std::vector<RuntimeVariable> variables = RuntimeVariables(value);
    if (!variables.empty()) {
        std::string names;
        for (const RuntimeVariable& variable : variables) {
            names += names.empty() ? "$" : ", $";
            names += variable.name;
        }
        const std::string atRunTime = TextAtRunTime(value);
        if (label == kAppNameLabel && atRunTime.find_first_not_of(" \t") == std::string::npos) {
            context.SetupProblem(Severity::Error, label,
                                 "The installer reads " + names + " in " + Quoted(value) +
                                     " as NSIS variables that start empty, so the name is empty "
                                     "when it runs and the uninstaller would delete the "
                                     "uninstall entries of every program on the computer. " +
                                     std::string(kPlainDollarAdvice));
            return;
        }
        context.SetupProblem(Severity::Error, label,
                             "The installer reads " + names + " in " + Quoted(value) +
                                 " as NSIS variables and shows " + Quoted(atRunTime) +
                                 " instead. " + std::string(kPlainDollarAdvice));
        return;
    }
    if (!words.unknown.empty()) {
        context.SetupProblem(Severity::Warning, label,
                             "makensis warns that it does not know " + Quoted(words.unknown) +
                                 " in " + Quoted(value) +
                                 "; the installer shows it as typed. Write $" + words.unknown +
                                 " to say you mean a plain $.");
    }
}

void CheckInstallFolderIsOwn(CheckContext& context, const std::string& path) {
    if (path == kDefaultValue) {
        return;
    }
    if (LeadsOutward(path)) {
        context.SetupProblem(Severity::Error, kPathLabel,
                             Quoted(path) +
                                 " holds \"..\", so the installer may install into a folder "
                                 "shared with other programs, where the uninstaller deletes "
                                 "files. Name the product's own folder without \"..\".");
        return;
    }
    const std::string shared = SharedFolderNamedBy(path);
    if (!shared.empty()) {
        context.SetupProblem(
            Severity::Error, kPathLabel,
            Quoted(path) + " names " + shared +
                ", not a folder of the product's own, and the uninstaller deletes files and "
                "empty folders there. Add the product's folder, such as " +
                Quoted(std::string(path.substr(0, path.find_last_not_of("\\/") + 1)) + "\\" +
                       context.project.setup.Read(kAppNameLabel)) +
                ".");
    }
}

} // namespace quarix
