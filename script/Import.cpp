#include "script/Import.h"

#include "model/ClearAll.h"
#include "model/PathParts.h"
#include "model/Strings.h"
#include "script/ImportNameIndex.h"

#include <vector>

namespace quarix {

namespace {

using Strings::StartsWithKeyword;
using Strings::ValueAfterKeywordView;

constexpr std::string_view kDefineKeyword = "!define";
constexpr std::string_view kFileKeyword = "File";
constexpr std::string_view kShortcutKeyword = "CreateShortCut";
// A delete line counts only for a quoted path under $INSTDIR, but its path is read
// after the bare word.
constexpr std::string_view kDeleteMatch = "Delete \"$INSTDIR";
constexpr std::string_view kDeleteKeyword = "Delete";

bool IsFieldKey(const StartupData& startup, std::string_view name) {
    for (const std::string& key : startup.FieldKeys) {
        if (SameLabel(key, name)) {
            return true;
        }
    }
    return false;
}

// "!define NAME value": the name up to the first blank, the value is all the rest with
// one pair of enclosing quotes removed.
void ReadDefine(std::string_view line, const StartupData& startup, Project& project) {
    const std::vector<std::string> parts =
        Strings::SplitText(ValueAfterKeywordView(line, kDefineKeyword), " ", 2);
    if (parts.size() != 2 || !IsFieldKey(startup, parts[0])) {
        return;
    }
    project.setup.Write(startup.FieldLabels.Read(parts[0]),
                        Strings::StripEnclosing(parts[1], "\""));
}

size_t CountFileLines(const ScriptLines& lines) {
    size_t count = 0;
    for (const std::string& line : lines.Elements()) {
        if (StartsWithKeyword(line, kFileKeyword)) {
            ++count;
        }
    }
    return count;
}

void ReadDefinesAndFiles(const ScriptLines& lines, const StartupData& startup, Project& project) {
    project.files.reserve(project.files.size() + CountFileLines(lines));
    for (const std::string& line : lines.Elements()) {
        if (StartsWithKeyword(line, kDefineKeyword)) {
            ReadDefine(line, startup, project);
        }
        if (StartsWithKeyword(line, kFileKeyword)) {
            project.files.push_back(
                FileEntry{std::string(ValueAfterKeywordView(line, kFileKeyword)), std::string(kNo),
                          std::string(kNo)});
        }
    }
}

constexpr unsigned char kShortcutBit = 1;
constexpr unsigned char kUninstallBit = 2;

// A shortcut or delete line sets its flag on every row with the file name it names. The
// lines mark name groups, and the groups' marks go to their rows at the end, so the pass
// stays linear however many rows share a name.
void ReadFlags(const ScriptLines& lines, FileEntries& files) {
    if (files.empty()) {
        return;
    }
    const FileNameGroups groups(files);
    std::vector<unsigned char> groupFlags(groups.GroupCount(), 0);
    const auto mark = [&](std::string_view line, std::string_view keyword, unsigned char bit) {
        const size_t group = groups.Find(FileNamePart(ValueAfterKeywordView(line, keyword)));
        if (group != FileNameGroups::kNoGroup) {
            groupFlags[group] |= bit;
        }
    };
    for (const std::string& line : lines.Elements()) {
        if (StartsWithKeyword(line, kShortcutKeyword)) {
            mark(line, kShortcutKeyword, kShortcutBit);
        }
        if (StartsWithKeyword(line, kDeleteMatch)) {
            mark(line, kDeleteKeyword, kUninstallBit);
        }
    }

    // Flags only ever become "yes" here; nothing sets one back to "no".
    for (size_t row = 0; row < files.size(); ++row) {
        const unsigned char flags = groupFlags[groups.GroupOfRow(row)];
        if ((flags & kShortcutBit) != 0) {
            files[row].shortcut = kYes;
        }
        if ((flags & kUninstallBit) != 0) {
            files[row].uninstall = kYes;
        }
    }
}

} // namespace

bool IsCreatedByQuarix(const ScriptLines& lines) {
    return lines.At(0) == kMarkerLine;
}

void AnalyzeScript(const ScriptLines& lines, const StartupData& startup, Project& project) {
    ClearAll(project, startup);
    ReadDefinesAndFiles(lines, startup, project);
    // After every row exists, so a shortcut or delete line may stand before its File line.
    ReadFlags(lines, project.files);
}

} // namespace quarix
