/*
 * Reads what makensis printed and leads an error back to the row behind it. MakensisErrorLine
 * finds the script line the output names, and PlaceOfScriptLine turns such a number into a setup
 * row or a file row by looking at the script's text. A file row's number is the count of File
 * lines before its own, so the script must hold those lines in row order, one for each row.
 * Nothing is kept between calls, and text that does not match gives an empty or zero result, not
 * an exception.
 */
#include "script/MakensisOutput.h"

#include "model/PathParts.h"
#include "model/SetupRowTable.h"
#include "model/Strings.h"
#include "script/DollarEscape.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace quarix {

namespace {

// The quote is part of the match, so a File command with a switch before its path is not counted
// as a file row.
constexpr std::string_view kFileCommand = "File \"";
constexpr std::string_view kInstallFolder = "\"$INSTDIR\\";
constexpr std::string_view kOutPathCommand = "SetOutPath \"$INSTDIR";

std::string_view TrimLeft(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    return text;
}

// The setup row a define of a generated script carries or is made from.
std::optional<std::string_view> RowOfDefine(std::string_view name) {
    for (const SetupRowDefinition& row : kSetupRowTable) {
        if (row.define == name || std::find(row.alsoDefines.begin(), row.alsoDefines.end(), name) !=
                                      row.alsoDefines.end()) {
            return row.label;
        }
    }
    return std::nullopt;
}

// The setup row whose value a command's argument is made from. A row's command may be
// more than one word ("!insertmacro MUI_LANGUAGE"); the line holds it and a blank.
std::optional<std::string_view> RowOfCommand(std::string_view line) {
    const auto isCommandOf = [line](std::string_view command) {
        // The length test comes first to keep the index in range, and the blank keeps a command
        // from matching a longer word that begins with it.
        return line.size() > command.size() && line.starts_with(command) &&
               (line[command.size()] == ' ' || line[command.size()] == '\t');
    };
    for (const SetupRowDefinition& row : kSetupRowTable) {
        if (std::any_of(row.alsoCommands.begin(), row.alsoCommands.end(), isCommandOf)) {
            return row.label;
        }
    }
    return std::nullopt;
}

ProblemPlace SetupPlace(std::string_view label) {
    return {ProblemPlace::Kind::Setup, std::string(label), 0, {}};
}

// The path of a File line: between its first and its last quote.
std::string_view FileLinePath(std::string_view fileLine) {
    const size_t open = fileLine.find('"');
    const size_t close = fileLine.rfind('"');
    // With a single quote both positions are equal, and with none both are npos, so either way the
    // path is empty.
    return close > open ? fileLine.substr(open + 1, close - open - 1) : std::string_view{};
}

// The file row whose File line installs to `target`, a path below $INSTDIR as the
// installer reads it ("<folder>\\<name>", "$$" for "$"): the first File line with that
// file name after a SetOutPath to that folder.
std::optional<ProblemPlace> RowInstalling(const std::vector<std::string>& lines,
                                          std::string_view target) {
    std::string targetBuffer;
    const std::string_view wanted = UnescapeDollars(target, targetBuffer);
    std::string folder;
    std::string folderBuffer;
    size_t row = 0;
    for (const std::string& line : lines) {
        const std::string_view command = TrimLeft(line);
        if (command.starts_with(kOutPathCommand)) {
            // For SetOutPath "$INSTDIR\data" what remains is \data", with its quote at 5, so the 4
            // characters after the backslash give data. With no backslash the folder stays empty,
            // which stands for the install folder itself.
            std::string_view below = command.substr(kOutPathCommand.size());
            below =
                below.starts_with('\\') ? below.substr(1, below.find('"') - 1) : std::string_view{};
            folder = UnescapeDollars(below, folderBuffer);
            continue;
        }
        if (!command.starts_with(kFileCommand)) {
            continue;
        }
        const std::string_view path = FileLinePath(command);
        const std::string_view name = FileNamePart(path);
        // Folder data and name a.txt match data\a.txt, whose length is 4 + 1 + 5 = 10. The length
        // test keeps data\sub\a.txt out and makes the index of the backslash valid.
        const bool matches = folder.empty()
                                 ? name == wanted
                                 : wanted.size() == folder.size() + 1 + name.size() &&
                                       wanted.starts_with(folder) &&
                                       wanted[folder.size()] == '\\' && wanted.ends_with(name);
        if (matches) {
            return ProblemPlace{ProblemPlace::Kind::File, {}, row, std::string(path)};
        }
        ++row;
    }
    return std::nullopt;
}

// What a "$INSTDIR\..." argument of the line names below the install folder, if it has one.
std::optional<std::string_view> BelowInstallFolder(std::string_view line) {
    // Searching from the end takes the last such argument, so in a shortcut line a link path
    // before the target is passed over.
    const size_t at = line.rfind(kInstallFolder);
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view rest = line.substr(at + kInstallFolder.size());
    const size_t close = rest.find('"');
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    return rest.substr(0, close);
}

} // namespace

std::string InstallerFromMakensisOutput(std::string_view output) {
    constexpr std::string_view kMarker = "Output: ";
    while (!output.empty()) {
        const size_t end = output.find('\n');
        const std::string_view line = Strings::TrimView(
            output.substr(0, end == std::string_view::npos ? output.size() : end));
        if (line.starts_with(kMarker)) {
            std::string_view path = line.substr(kMarker.size());
            // Quotes come off only as a pair. A lone quote is both front and back, and without the
            // size test size() - 2 would wrap around.
            if (path.size() >= 2 && path.front() == '"' && path.back() == '"') {
                path = path.substr(1, path.size() - 2);
            }
            return std::string(path);
        }
        if (end == std::string_view::npos) {
            break;
        }
        output.remove_prefix(end + 1);
    }
    return {};
}

int MakensisWarningCount(std::string_view output) {
    int count = 0;
    size_t start = 0;
    while (start < output.size()) {
        size_t end = output.find('\n', start);
        if (end == std::string_view::npos) {
            end = output.size();
        }
        std::string_view line = TrimLeft(output.substr(start, end - start));
        // A carriage return or blank left at the end would spoil the exact comparison below.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) {
            line.remove_suffix(1);
        }
        // Digits only: from_chars would take a sign, and a count is never below zero.
        int number = 0;
        const bool digitFirst = !line.empty() && line.front() >= '0' && line.front() <= '9';
        const auto [next, error] = std::from_chars(line.data(), line.data() + line.size(), number);
        const std::string_view after(next, static_cast<size_t>(line.data() + line.size() - next));
        if (digitFirst && error == std::errc() && (after == " warning:" || after == " warnings:")) {
            // The last matching line wins, so "2 warnings:" gives 2 unless another count follows.
            // A number too large for int sets error and is passed over.
            count = number;
        }
        start = end + 1;
    }
    return count;
}

std::optional<size_t> MakensisErrorLine(std::string_view output, std::string_view scriptPath) {
    constexpr std::string_view kIntro = "Error in script \"";
    constexpr std::string_view kOnLine = "\" on line ";
    const std::string_view scriptName = FileNamePart(scriptPath);
    std::optional<size_t> found;
    // A name runs from its intro to the next " on line ". Many intros may share that one
    // end; what depends only on the end (its number, the last path delimiter before it)
    // is worked out once per end, so the whole search stays linear in the output.
    size_t nameEnd = std::string_view::npos;
    std::optional<size_t> number;
    size_t lastDelimiter = std::string_view::npos;
    for (size_t at = output.find(kIntro); at != std::string_view::npos;
         at = output.find(kIntro, at + 1)) {
        const size_t nameStart = at + kIntro.size();
        // An end found for an earlier intro still serves this one as long as it does not lie
        // before the name's start.
        if (nameEnd == std::string_view::npos || nameEnd < nameStart) {
            nameEnd = output.find(kOnLine, nameStart);
            if (nameEnd == std::string_view::npos) {
                // No end after this intro means none after a later one either, so the search stops
                // and keeps what it has found.
                break;
            }
            const size_t numberStart = nameEnd + kOnLine.size();
            size_t line = 0;
            const auto [next, error] =
                std::from_chars(output.data() + numberStart, output.data() + output.size(), line);
            (void)next;
            number = error == std::errc() ? std::optional<size_t>(line) : std::nullopt;
            lastDelimiter = std::string_view::npos;
            for (size_t i = nameEnd; i > nameStart; --i) {
                if (IsPathDelimiter(output[i - 1])) {
                    lastDelimiter = i - 1;
                    break;
                }
            }
        }
        if (!number) {
            continue;
        }
        const std::string_view name = output.substr(nameStart, nameEnd - nameStart);
        // The delimiter may lie before this name when an earlier intro shares the end; the name
        // then has none and is its own file name. For out/Setup.nsi the part after the slash,
        // Setup.nsi, is compared.
        const std::string_view fileName =
            lastDelimiter != std::string_view::npos && lastDelimiter >= nameStart
                ? output.substr(lastDelimiter + 1, nameEnd - lastDelimiter - 1)
                : name;
        if (name == scriptPath || fileName == scriptName) {
            // A later message that names the script replaces an earlier one.
            found = number;
        }
    }
    return found;
}

std::optional<ProblemPlace> PlaceOfScriptLine(const std::vector<std::string>& lines,
                                              size_t lineNumber) {
    if (lineNumber == 0 || lineNumber > lines.size()) {
        return std::nullopt;
    }
    const std::string_view line = TrimLeft(lines[lineNumber - 1]);

    if (line.starts_with(kFileCommand)) {
        size_t row = 0;
        // Counts as RowInstalling does, from 0: the third File line is row 2.
        for (size_t index = 0; index + 1 < lineNumber; ++index) {
            row += TrimLeft(lines[index]).starts_with(kFileCommand) ? 1 : 0;
        }
        return ProblemPlace{ProblemPlace::Kind::File, {}, row, std::string(FileLinePath(line))};
    }
    if (line.starts_with("!define ")) {
        // The 8 is the length of "!define" and its blank. A define that belongs to no row falls
        // through, and one used in its value may still lead to a row.
        const std::string_view rest = TrimLeft(line.substr(8));
        if (const auto label = RowOfDefine(rest.substr(0, rest.find_first_of(" \t")))) {
            return SetupPlace(*label);
        }
    }
    if (const auto label = RowOfCommand(line)) {
        return SetupPlace(*label);
    }
    // Both commands name an installed file, so the row is found through its File line. Where that
    // fails, as for a path outside the install folder, the defines in the line are tried.
    if (line.starts_with("CreateShortCut ") || line.starts_with("Delete ")) {
        if (const auto target = BelowInstallFolder(line)) {
            if (auto row = RowInstalling(lines, *target)) {
                return row;
            }
        }
    }
    // The first define the line uses.
    for (size_t at = line.find("${"); at != std::string_view::npos; at = line.find("${", at + 2)) {
        const size_t close = line.find('}', at);
        if (close == std::string_view::npos) {
            break;
        }
        // A define that belongs to no row is skipped, so a later one in the line can still give
        // the place.
        if (const auto label = RowOfDefine(line.substr(at + 2, close - at - 2))) {
            return SetupPlace(*label);
        }
    }
    return std::nullopt;
}

} // namespace quarix
