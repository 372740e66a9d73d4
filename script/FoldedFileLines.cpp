#include "script/FoldedFileLines.h"

#include "model/PathParts.h"
#include "model/WindowsCase.h"
#include "platform/FileIo.h"
#include "platform/FolderListing.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>
#include <unordered_set>

namespace quarix {

namespace {

// makensis refuses a line longer than about 16,000 characters; a long wildcard command
// runs on over the next lines well before that.
constexpr size_t kMaxLineLength = 4000;

constexpr std::string_view kFile = "  File \"";
constexpr std::string_view kOutPath = "  SetOutPath \"";
constexpr std::string_view kOverwriteOn = "  SetOverwrite on";
constexpr std::string_view kOverwriteOff = "  SetOverwrite off";

// The quoted argument of `line` when it is exactly `command` "argument" with no quote
// inside.
std::optional<std::string_view> QuotedArgument(std::string_view line, std::string_view command) {
    if (!line.starts_with(command) || line.size() < command.size() + 1 || line.back() != '"') {
        return std::nullopt;
    }
    const std::string_view argument = line.substr(command.size(), line.size() - command.size() - 1);
    if (argument.find('"') != std::string_view::npos) {
        return std::nullopt;
    }
    return argument;
}

// A name makensis takes as it is, in a quoted wildcard pattern as in a file path: no
// wildcard, no variable or define, no quote, no separator, no control character.
bool IsPlainName(std::string_view name) {
    if (name.empty()) {
        return false;
    }
    return std::none_of(name.begin(), name.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == '*' || c == '?' || c == '$' ||
               c == '"' || c == '\\' || c == '/' || c == ':';
    });
}

bool IsPlainFolder(std::string_view folder) {
    return !folder.empty() && folder.find_first_of("*?$\"") == std::string_view::npos;
}

// The one straight run of commands whose lines the fold may touch: the ones the script
// writes its File lines with. No label can stand between them, so each File line installs
// with the output path and overwrite mode of the lines above it in the run.
enum class RunLine { File, OutPath, Overwrite, Other };

RunLine KindOf(std::string_view line) {
    if (QuotedArgument(line, kFile)) {
        return RunLine::File;
    }
    if (const auto outPath = QuotedArgument(line, kOutPath)) {
        // An output path made from the one in force is not the same path twice.
        return outPath->find("$OUTDIR") == std::string_view::npos ? RunLine::OutPath
                                                                  : RunLine::Other;
    }
    if (line == kOverwriteOn || line == kOverwriteOff) {
        return RunLine::Overwrite;
    }
    return RunLine::Other;
}

// Every entry of a listing, by name.
template <typename Visit> void ForEachEntry(const FolderListing& listing, Visit visit) {
    for (const std::string& name : listing.files) {
        visit(name);
    }
    for (const ListedSubfolder& subfolder : listing.subfolders) {
        visit(subfolder.name);
    }
    for (const std::string& name : listing.broken) {
        visit(name);
    }
    for (const std::string& name : listing.special) {
        visit(name);
    }
}

// The wildcard command for a folder with its exclusions, as physical lines.
std::vector<std::string> WildcardCommand(std::string_view folder, char separator,
                                         const std::vector<std::string_view>& excluded) {
    std::vector<std::string> lines{"  File"};
    std::string piece;
    auto add = [&lines](const std::string& text) {
        if (lines.back().size() + text.size() + 2 > kMaxLineLength) {
            lines.back() += " \\";
            lines.emplace_back("   ");
        }
        lines.back() += text;
    };
    for (const std::string_view name : excluded) {
        piece.assign(" /x \"").append(name).append("\"");
        add(piece);
    }
    piece.assign(" \"").append(folder).append(1, separator).append("*\"");
    add(piece);
    return lines;
}

} // namespace

FoldedFileLines::FoldedFileLines(std::vector<std::string> lines, const std::string& scriptFolder)
    : lines_(std::move(lines)) {
    for (size_t begin = 0; begin < lines_.size();) {
        if (KindOf(lines_[begin]) == RunLine::Other) {
            ++begin;
            continue;
        }
        size_t end = begin + 1;
        while (end < lines_.size() && KindOf(lines_[end]) != RunLine::Other) {
            ++end;
        }
        FoldRun(begin, end, scriptFolder);
        begin = end;
    }
    std::sort(groups_.begin(), groups_.end(),
              [](const Group& a, const Group& b) { return a.firstLine < b.firstLine; });
}

void FoldedFileLines::FoldRun(size_t begin, size_t end, const std::string& scriptFolder) {
    struct Pending {
        std::string_view folder;
        std::vector<Member> members;
    };
    std::unordered_map<std::string, size_t> groupOfKey;
    std::vector<Pending> pending;
    // The run starts with whatever output path and mode are in force: a state of its own.
    std::string_view outPath = "\n";
    char overwrite = '?';
    std::string key;
    for (size_t line = begin; line < end; ++line) {
        const std::string_view text = lines_[line];
        switch (KindOf(text)) {
        case RunLine::OutPath:
            outPath = *QuotedArgument(text, kOutPath);
            continue;
        case RunLine::Overwrite:
            overwrite = text == kOverwriteOn ? '+' : '-';
            continue;
        case RunLine::File:
            break;
        case RunLine::Other:
            continue;
        }
        const std::string_view path = *QuotedArgument(text, kFile);
        const size_t at = path.find_last_of("\\/");
        if (at == std::string_view::npos) {
            continue;
        }
        const std::string_view folder = path.substr(0, at);
        const std::string_view name = path.substr(at + 1);
        if (!IsPlainFolder(folder) || !IsPlainName(name)) {
            continue;
        }
        // The separator is part of the key: the wildcard is written with it.
        key.assign(path.substr(0, at + 1)).append(1, '\n').append(outPath);
        key.append(1, '\n').append(1, overwrite);
        const auto [found, added] = groupOfKey.try_emplace(key, pending.size());
        if (added) {
            pending.push_back({folder, {}});
        }
        pending[found->second].members.push_back({std::string(name), line});
    }
    for (Pending& group : pending) {
        FoldGroup(group.folder, group.members, scriptFolder);
    }
}

void FoldedFileLines::FoldGroup(std::string_view folder, std::vector<Member>& members,
                                const std::string& scriptFolder) {
    if (members.size() < 2) {
        return;
    }
    std::filesystem::path native = NativePath(std::string(folder));
    if (native.is_relative()) {
        native = NativePath(scriptFolder) / native;
    }
    FolderListing listing;
    if (!ListFolder(PathText(native), listing) || !listing.complete || listing.onSystemFileSystem) {
        return;
    }
    // A file that is not in the folder under its very name keeps its own line: makensis
    // finds it, or names it in its error, as it always did.
    const std::unordered_set<std::string_view> onDisk(listing.files.begin(), listing.files.end());
    std::erase_if(members,
                  [&onDisk](const Member& member) { return !onDisk.contains(member.name); });
    if (members.size() < 2) {
        return;
    }
    std::unordered_set<std::string_view> names;
    std::unordered_set<std::string> folded;
    for (const Member& member : members) {
        names.insert(member.name);
        folded.insert(WindowsFolded(member.name));
    }
    // makensis compares an exclusion with the entries ignoring case: one that names a
    // listed file too, or that makensis could read otherwise, leaves the lines as they are.
    std::vector<std::string_view> excluded;
    bool foldable = true;
    ForEachEntry(listing, [&](const std::string& name) {
        if (foldable && !names.contains(name)) {
            foldable = IsPlainName(name) && !folded.contains(WindowsFolded(name));
            excluded.push_back(name);
        }
    });
    if (!foldable) {
        return;
    }
    std::sort(excluded.begin(), excluded.end()); // the same copy on every run
    const char separator = lines_[members.front().line][kFile.size() + folder.size()];
    std::vector<std::string> command = WildcardCommand(folder, separator, excluded);
    // The command takes the lines of the group's first files, which must follow each
    // other; a group too small for its exclusions is cheaper as it is anyway.
    if (command.size() > members.size()) {
        return;
    }
    for (size_t i = 1; i < command.size(); ++i) {
        if (members[i].line != members.front().line + i) {
            return;
        }
    }
    for (size_t i = 0; i < members.size(); ++i) {
        lines_[members[i].line] = i < command.size() ? std::move(command[i]) : std::string();
    }
    groups_.push_back({members.front().line, command.size(), std::move(members)});
}

const FoldedFileLines::Group* FoldedFileLines::GroupAt(size_t line) const {
    auto after =
        std::upper_bound(groups_.begin(), groups_.end(), line,
                         [](size_t at, const Group& group) { return at < group.firstLine; });
    if (after == groups_.begin()) {
        return nullptr;
    }
    const Group& group = *std::prev(after);
    return line < group.firstLine + group.lineCount ? &group : nullptr;
}

size_t FoldedFileLines::LineOfFileIn(size_t errorLine, std::string_view errorText) const {
    const Group* group = errorLine == 0 ? nullptr : GroupAt(errorLine - 1);
    const size_t close = errorText.rfind('"');
    if (group == nullptr || close == std::string_view::npos || close == 0) {
        return errorLine;
    }
    const size_t open = errorText.rfind('"', close - 1);
    if (open == std::string_view::npos) {
        return errorLine;
    }
    const std::string_view name = FileNamePart(errorText.substr(open + 1, close - open - 1));
    for (const Member& member : group->members) {
        if (member.name == name) {
            return member.line + 1;
        }
    }
    return errorLine;
}

} // namespace quarix
