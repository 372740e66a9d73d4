#include "script/Import.h"

#include "model/ClearAll.h"
#include "model/DestinationFolder.h"
#include "model/PathParts.h"
#include "model/SetupRowTable.h"
#include "model/Strings.h"
#include "script/AddedFolderLines.h"
#include "script/DollarEscape.h"
#include "script/ImportFileCommand.h"
#include "script/ImportForeignFiles.h"
#include "script/ImportNameIndex.h"

#include <optional>
#include <string>
#include <vector>

namespace quarix {

namespace {

using Strings::StartsWithKeyword;
using Strings::TrimView;
using Strings::ValueAfterKeywordView;

constexpr std::string_view kDefineKeyword = "!define";
constexpr std::string_view kFileKeyword = "File";
constexpr std::string_view kOutFileKeyword = "OutFile";
constexpr std::string_view kOutFileOfTheDefine = "${INSTALLER_FILE}";
constexpr std::string_view kInstallDirKeyword = "InstallDir";
constexpr std::string_view kNameKeyword = "Name";
constexpr std::string_view kVersionKeyword = "VIProductVersion";
constexpr std::string_view kOutPathKeyword = "SetOutPath";
constexpr std::string_view kBelowInstallFolder = "$INSTDIR\\";
constexpr std::string_view kQuotedBelowInstallFolder = "\"$INSTDIR\\";
constexpr std::string_view kShortcutKeyword = "CreateShortCut";
// A delete line counts only for a quoted path under $INSTDIR, but its path is read
// after the bare word.
constexpr std::string_view kDeleteMatch = "Delete \"$INSTDIR";
constexpr std::string_view kDeleteKeyword = "Delete";

constexpr std::string_view kSectionKeyword = "Section";
constexpr std::string_view kSectionEndKeyword = "SectionEnd";
constexpr std::string_view kFunctionKeyword = "Function";
constexpr std::string_view kFunctionEndKeyword = "FunctionEnd";
constexpr std::string_view kUninstallSectionName = "Uninstall";
constexpr std::string_view kUninstallPrefix = "un.";

// The line, trimmed, begins with the command word and nothing else joins it: FileOpen and
// FileRead are not File, nor SectionEnd Section.
bool StartsWithWord(std::string_view line, std::string_view word) {
    const std::string_view trimmed = TrimView(line);
    return trimmed.starts_with(word) && (trimmed.size() == word.size() ||
                                         static_cast<unsigned char>(trimmed[word.size()]) <= ' ');
}

// Where a line stands: the import reads each kind of line only where the generator
// writes it, so a line of some other part of a script (a function, the other section)
// never becomes a row or a flag. Lines outside every section and function are read as
// they always were: the installer's commands cannot stand there, so only a bare list of
// lines has them.
class ScriptPlace {
public:
    void Step(std::string_view line) {
        if (StartsWithWord(line, kSectionKeyword)) {
            place_ = IsUninstallSection(ValueAfterKeywordView(line, kSectionKeyword))
                         ? Place::UninstallSection
                         : Place::InstallSection;
        } else if (StartsWithWord(line, kFunctionKeyword)) {
            place_ = Place::Function;
        } else if (StartsWithWord(line, kSectionEndKeyword) ||
                   StartsWithWord(line, kFunctionEndKeyword)) {
            place_ = Place::Outside;
        }
    }

    // File, SetOutPath and CreateShortCut lines: the install section.
    bool Installs() const { return place_ == Place::Outside || place_ == Place::InstallSection; }
    // OutFile lines: outside every section and function, where makensis takes them.
    bool Outside() const { return place_ == Place::Outside; }
    // Delete lines: the uninstall section.
    bool Uninstalls() const {
        return place_ == Place::Outside || place_ == Place::UninstallSection;
    }

private:
    enum class Place { Outside, InstallSection, UninstallSection, Function };

    // makensis puts a section in the uninstaller when it is named "Uninstall" or its
    // name begins with "un." (after the "-" of a hidden or the "!" of a bold section).
    static bool IsUninstallSection(std::string_view rest) {
        if (rest.starts_with("/o")) {
            rest = TrimView(rest.substr(2));
            if (rest.starts_with('"')) {
                rest.remove_prefix(1);
            }
        }
        rest = rest.substr(0, rest.find_first_of("\" \t"));
        if (rest.starts_with('-') || rest.starts_with('!')) {
            rest.remove_prefix(1);
        }
        return SameLabel(rest, kUninstallSectionName) ||
               SameLabel(rest.substr(0, kUninstallPrefix.size()), kUninstallPrefix);
    }

    Place place_ = Place::Outside;
};

// The text after the command word, blanks around it removed and quotes kept, for
// CommandArguments.
std::string_view ValueAfterKeywordViewUnquoted(std::string_view line, std::string_view keyword) {
    const std::string_view trimmed = TrimView(line);
    return TrimView(trimmed.substr(std::min(trimmed.size(), keyword.size())));
}

bool IsFieldKey(const StartupData& startup, std::string_view name) {
    for (const std::string& key : startup.FieldKeys) {
        if (SameLabel(key, name)) {
            return true;
        }
    }
    return false;
}

struct DefineRead {
    bool written = false;                    // a setup row took the value
    const SetupRowDefinition* row = nullptr; // the known row it set, if any
};

// "!define NAME value": the name up to the first blank, the value is all the rest with
// one pair of enclosing quotes removed.
DefineRead ReadDefine(std::string_view line, const StartupData& startup, Project& project) {
    const std::vector<std::string> parts =
        Strings::SplitText(ValueAfterKeywordView(line, kDefineKeyword), " ", 2);
    if (parts.size() != 2) {
        return {};
    }
    std::string label;
    if (IsFieldKey(startup, parts[0])) {
        label = startup.FieldLabels.Read(parts[0]);
    } else if (const SetupRowDefinition* row = SetupRowOfDefine(parts[0]);
               row != nullptr && row->carriedByScript && project.setup.IndexOf(row->label) >= 0) {
        label = row->label; // a known row that the reset makes without fields.ini
    } else {
        return {};
    }
    project.setup.Write(label, Strings::StripEnclosing(parts[1], "\""));
    return {true, SetupRowOfDefine(parts[0])};
}

// The one argument of a command of another maker's script, when it holds no define the
// script Quarix writes would lack.
std::optional<std::string> ForeignValue(std::string_view line, std::string_view keyword,
                                        bool variablesAllowed) {
    const auto arguments = CommandArguments(ValueAfterKeywordViewUnquoted(line, keyword));
    if (!arguments || arguments->size() != 1 || arguments->front().empty() ||
        arguments->front().find(variablesAllowed ? "${" : "$") != std::string::npos) {
        return std::nullopt;
    }
    return arguments->front();
}

// A script without the installer file's define (one written before the name was a row,
// or a foreign one) keeps the name its OutFile line gives, so a release job that uploads
// that file finds it after the next save.
class InstallerFileOfScript {
public:
    void ReadDefined(const SetupRowDefinition* row) {
        if (row != nullptr && row->label == kInstallerFileLabel) {
            defined_ = true;
        }
    }

    void ReadOutFileLine(std::string_view line, size_t index) {
        if (StartsWithWord(line, kOutFileKeyword)) {
            outFile_ = Strings::StripEnclosing(ValueAfterKeywordView(line, kOutFileKeyword), "\"");
            index_ = index;
        }
    }

    // Another maker's name holds no variable or define the script would not have.
    void ReadForeignOutFileLine(std::string_view line, size_t index) {
        if (!StartsWithWord(line, kOutFileKeyword)) {
            return;
        }
        std::optional<std::string> name = ForeignValue(line, kOutFileKeyword, false);
        outFile_ = name ? std::move(*name) : std::string();
        if (name) {
            index_ = index;
        }
    }

    // The line whose name the row took, if any.
    std::optional<size_t> KeepEarlierName(Project& project) const {
        if (!defined_ && !outFile_.empty() && outFile_ != kOutFileOfTheDefine &&
            project.setup.IndexOf(kInstallerFileLabel) >= 0) {
            project.setup.Write(kInstallerFileLabel, outFile_);
            return index_;
        }
        return std::nullopt;
    }

private:
    bool defined_ = false;
    std::string outFile_;
    size_t index_ = 0;
};

} // namespace

void ReadInstallDir(std::string_view line, Project& project) {
    const std::string value =
        Strings::StripEnclosing(ValueAfterKeywordView(line, kInstallDirKeyword), "\"");
    const SetupRowDefinition* row = SetupRowOfDefine("INSTALL_PATH");
    if (value.empty() || value.find("${") != std::string::npos || row == nullptr ||
        project.setup.IndexOf(row->label) < 0) {
        return;
    }
    project.setup.Write(row->label, value);
}

namespace {

// The script carries what "(default)" stands for; the row shows "(default)" again, as it
// did before the save, so a value looks the same before and after a reopen. After all
// defines are read: the default install path depends on rows that come later.
void RestoreDefaults(Project& project) {
    for (const SetupRowDefinition& row : kSetupRowTable) {
        const std::string_view inScript = DefaultInScript(row, project.setup);
        if (!inScript.empty() && project.setup.IndexOf(row.label) >= 0 &&
            project.setup.Read(row.label) == inScript) {
            project.setup.Write(row.label, kDefaultValue);
        }
    }
}

size_t CountFileLines(const ScriptLines& lines) {
    size_t count = 0;
    for (const std::string& line : lines.Elements()) {
        if (StartsWithWord(line, kFileKeyword)) {
            ++count;
        }
    }
    return count;
}

// The destination folder that "$INSTDIR\\" followed by this text names, "$$" read as "$":
// nothing unless it is a folder the file list can hold. A lone "$" is a variable of a
// script Quarix did not write.
std::optional<std::string> FolderBelowInstallFolder(std::string_view text) {
    if (!HasOnlyDoubledDollars(text)) {
        return std::nullopt;
    }
    std::string buffer;
    FolderCheck check = NormalizeDestinationFolder(UnescapeDollars(text, buffer));
    if (!check.refusal.empty()) {
        return std::nullopt;
    }
    return std::move(check.folder);
}

// The folder of the File lines after a SetOutPath line: the install folder, or a folder
// below it. Any other output path (a foreign script's) counts as the install folder.
std::string OutPathFolder(std::string_view value) {
    if (value.starts_with(kBelowInstallFolder)) {
        return FolderBelowInstallFolder(value.substr(kBelowInstallFolder.size())).value_or("");
    }
    return {};
}

// True when the output path is the install folder or a folder below it that the file
// list can hold: the File lines after it then go where their rows say.
bool IsInstallOutPath(std::string_view value) {
    return value == "$INSTDIR" ||
           (value.starts_with(kBelowInstallFolder) &&
            FolderBelowInstallFolder(value.substr(kBelowInstallFolder.size())).has_value());
}

bool IsNumericVersion(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789.") == std::string_view::npos;
}

// The setup values of another maker's commands: Name, InstallDir and VIProductVersion;
// the version only where no define gave one.
class ForeignSetupValues {
public:
    // True when the line is one of them and a value was taken.
    bool Read(std::string_view line, size_t index, Project& project) {
        if (StartsWithWord(line, kInstallDirKeyword)) {
            return Write(project, kPathLabel, ForeignValue(line, kInstallDirKeyword, true));
        }
        if (StartsWithWord(line, kNameKeyword)) {
            return Write(project, kAppNameLabel, ForeignValue(line, kNameKeyword, false));
        }
        if (StartsWithWord(line, kVersionKeyword)) {
            std::optional<std::string> version = ForeignValue(line, kVersionKeyword, false);
            if (version && IsNumericVersion(*version)) {
                version_ = std::move(*version);
                versionLine_ = index;
            }
        }
        return false;
    }

    std::optional<size_t> KeepVersion(Project& project) const {
        if (version_.empty() || project.setup.IndexOf(kAppVersionLabel) < 0 ||
            !project.setup.Read(kAppVersionLabel).empty()) {
            return std::nullopt;
        }
        project.setup.Write(kAppVersionLabel, version_);
        return versionLine_;
    }

private:
    static bool Write(Project& project, std::string_view label,
                      const std::optional<std::string>& value) {
        if (!value || project.setup.IndexOf(label) < 0) {
            return false;
        }
        project.setup.Write(label, *value);
        return true;
    }

    std::string version_;
    size_t versionLine_ = 0;
};

void ReadDefinesAndFiles(const ScriptLines& lines, const StartupData& startup, Project& project,
                         ForeignReading& reading) {
    project.files.reserve(project.files.size() + CountFileLines(lines));
    // Quarix's own InstallDir line names the Installation Path through its define; one
    // edited by hand is read after the script is compared (see OpenScript).
    const bool foreign = lines.Count() == 0 || !IsCreatedByQuarix(lines);
    reading.read.assign(lines.Count(), false);
    std::string folder;
    ScriptPlace place;
    InstallerFileOfScript installerFile;
    ForeignSetupValues foreignValues;
    for (size_t index = 0; index < lines.Count(); ++index) {
        const std::string& line = lines.Elements()[index];
        place.Step(line);
        if (StartsWithWord(line, kDefineKeyword)) {
            const DefineRead define = ReadDefine(line, startup, project);
            installerFile.ReadDefined(define.row);
            reading.read[index] = define.written;
        } else if (foreign && place.Outside()) {
            reading.read[index] = foreignValues.Read(line, index, project);
        }
        if (place.Outside()) {
            if (foreign) {
                installerFile.ReadForeignOutFileLine(line, index);
            } else {
                installerFile.ReadOutFileLine(line, index);
            }
        }
        if (!place.Installs()) {
            continue;
        }
        if (StartsWithWord(line, kOutPathKeyword)) {
            const std::string_view value = ValueAfterKeywordView(line, kOutPathKeyword);
            folder = OutPathFolder(value);
            reading.read[index] = IsInstallOutPath(value);
        } else if (StartsWithWord(line, kFileKeyword)) {
            const std::string_view rest = ValueAfterKeywordViewUnquoted(line, kFileKeyword);
            // Quarix writes each row as one quoted path: in its own script only a line
            // with options, added by hand, is read as makensis reads it.
            // Read once: a line of its own that cannot hold an option is not read at all.
            std::optional<FileCommand> command;
            if (foreign || MayStartWithFileOption(rest)) {
                command = ReadFileCommand(rest);
            }
            if (!command ||
                (foreign ? !NeedsCommandReading(*command, rest) : !HasOptions(*command))) {
                project.files.push_back(
                    FileEntry{std::string(ValueAfterKeywordView(line, kFileKeyword)),
                              std::string(kNo), std::string(kNo), folder});
                // The row is the line, unless makensis could not read the line either.
                reading.read[index] = foreign && command.has_value();
                continue;
            }
            ForeignFileRows rows =
                ReadForeignFileLine(*command, rest, folder, reading.scriptFolder);
            project.files.insert(project.files.end(), std::make_move_iterator(rows.rows.begin()),
                                 std::make_move_iterator(rows.rows.end()));
            reading.read[index] = rows.read;
            if (!rows.notKept.empty()) {
                reading.notKept.emplace_back(index, std::move(rows.notKept));
            }
        }
    }
    for (const std::optional<size_t> index :
         {installerFile.KeepEarlierName(project), foreignValues.KeepVersion(project)}) {
        if (index) {
            reading.read[*index] = true;
        }
    }
}

// The rows a shortcut target or a delete entry names. A path under "$INSTDIR\\<folder>\\"
// names the rows with that folder and file name. Any other text names, as it always
// did, the rows in the install folder whose file name is its file-name part.
class NamedRows {
public:
    void Read(std::string_view text) {
        // The quoted path that begins with the install folder; a "$INSTDIR\\" inside
        // it is part of a folder's name.
        size_t at = text.rfind(kQuotedBelowInstallFolder);
        at = at != std::string_view::npos ? at + 1
                                          : (text.starts_with(kBelowInstallFolder) ? 0 : at);
        if (at != std::string_view::npos) {
            const std::string_view below = text.substr(at + kBelowInstallFolder.size());
            const std::string_view name = FileNamePart(below);
            if (name.size() < below.size()) {
                std::optional<std::string> folder =
                    FolderBelowInstallFolder(below.substr(0, below.size() - name.size() - 1));
                if (folder && !folder->empty()) {
                    folder_ = std::move(*folder);
                    name_ = UnescapeDollars(name, nameBuffer_);
                    return;
                }
            }
        }
        folder_.clear();
        name_ = UnescapeDollars(FileNamePart(text), nameBuffer_);
    }

    const std::string& Folder() const { return folder_; }
    std::string_view Name() const { return name_; }

private:
    std::string folder_;
    std::string_view name_;
    std::string nameBuffer_;
};

constexpr unsigned char kShortcutBit = 1;
constexpr unsigned char kUninstallBit = 2;

// A shortcut or delete line sets its flag on every row it names (see NamedRows). The
// lines mark groups of rows, and the groups' marks go to their rows at the end, so the
// pass stays linear however many rows share a name.
void ReadFlags(const ScriptLines& lines, FileEntries& files) {
    if (files.empty()) {
        return;
    }
    const FileNameGroups groups(files);
    std::vector<unsigned char> groupFlags(groups.GroupCount(), 0);
    NamedRows named;
    const auto mark = [&](std::string_view line, std::string_view keyword, unsigned char bit) {
        named.Read(ValueAfterKeywordView(line, keyword));
        const size_t group = groups.Find(named.Folder(), named.Name());
        if (group != FileNameGroups::kNoGroup) {
            groupFlags[group] |= bit;
        }
    };
    ScriptPlace place;
    for (const std::string& line : lines.Elements()) {
        place.Step(line);
        if (place.Installs() && StartsWithWord(line, kShortcutKeyword)) {
            mark(line, kShortcutKeyword, kShortcutBit);
        }
        if (place.Uninstalls() && StartsWithKeyword(line, kDeleteMatch)) {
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

void ReadInstallDirLines(const ScriptLines& lines, Project& project) {
    for (const std::string& line : lines.Elements()) {
        if (StartsWithWord(line, kInstallDirKeyword)) {
            ReadInstallDir(line, project);
        }
    }
}

void AnalyzeScript(const ScriptLines& lines, const StartupData& startup, Project& project) {
    ForeignReading reading;
    AnalyzeScript(lines, startup, project, reading);
}

void AnalyzeScript(const ScriptLines& lines, const StartupData& startup, Project& project,
                   ForeignReading& foreign) {
    ClearAll(project, startup);
    foreign.notKept.clear();
    ReadDefinesAndFiles(lines, startup, project, foreign);
    RestoreDefaults(project);
    // After every row exists, so a shortcut or delete line may stand before its File line.
    ReadFlags(lines, project.files);
    ReadAddedFolderLines(lines, project);
}

} // namespace quarix
