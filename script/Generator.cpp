#include "script/Generator.h"

#include "model/LanguageList.h"
#include "model/MainProgram.h"
#include "model/PathParts.h"
#include "model/SetupRowTable.h"
#include "platform/AsciiText.h"
#include "script/AddedFolderLines.h"
#include "script/DollarEscape.h"
#include "script/LanguageTexts.h"
#include "script/ScriptLayout.h"
#include "script/ScriptValues.h"

#include <algorithm>
#include <unordered_set>
#include <utility>
#include <vector>

namespace quarix {

namespace {

// The texts of one row that the installer reads when it runs, "$" doubled: its file
// name (for the link and the target) and its folder below $INSTDIR with a "\\" after it.
class RowTexts {
public:
    void Fill(const FileEntry& file, SlotValues& slots) {
        slots[RowPart::FileName] = EscapeDollars(FileNamePart(file.path), name_);
        if (file.folder != folder_) { // rows of one folder mostly come together
            folder_ = file.folder;
            prefix_.clear();
            if (!folder_.empty()) {
                prefix_ = EscapeDollars(folder_, escaped_);
                prefix_ += '\\';
            }
        }
        slots[RowPart::FolderPrefix] = prefix_;
    }

private:
    std::string name_;
    std::string folder_;
    std::string escaped_;
    std::string prefix_;
};

// The output path of the install section: files go there, and a shortcut starts there.
// A SetOutPath line is written only where a row's folder differs from the one in force.
class OutPath {
public:
    void MoveTo(std::string_view folder, const ScriptLayout& layout, SlotValues& slots,
                ScriptLines& lines) {
        if (folder == current_) {
            return;
        }
        current_ = folder;
        if (folder.empty()) {
            lines.Append(Expand(layout.outPathInstallFolder, slots));
        } else {
            slots[RowPart::Folder] = EscapeDollars(folder, escaped_);
            lines.Append(Expand(layout.outPathFolder, slots));
        }
    }

private:
    std::string_view current_; // the install folder, set by the fixed line before the files
    std::string escaped_;
};

// The File lines: one per row, in row order. The rows the uninstaller keeps do not
// replace a copy that is already there, which holds the user's settings or data.
void AppendFileLines(const ScriptLayout& layout, const FileEntries& files, OutPath& outPath,
                     SlotValues& slots, ScriptLines& lines) {
    bool keepingExisting = false;
    for (const FileEntry& file : files) {
        outPath.MoveTo(file.folder, layout, slots, lines);
        if (layout.writesOverwriteModes && file.IsUninstalled() == keepingExisting) {
            keepingExisting = !keepingExisting;
            lines.Append(Expand(
                keepingExisting ? layout.keepExistingFiles : layout.replaceExistingFiles, slots));
        }
        slots[RowPart::Path] = file.path;
        lines.Append(Expand(layout.fileLine, slots));
    }
    if (keepingExisting) {
        lines.Append(Expand(layout.replaceExistingFiles, slots));
    }
}

// A shortcut line per row with the Shortcut flag, in row order. Each starts in its
// file's folder; the uninstaller's link, which comes next, starts in the install folder.
void AppendShortcutLines(const ScriptLayout& layout, const FileEntries& files, size_t mainRow,
                         OutPath& outPath, SlotValues& slots, ScriptLines& lines) {
    RowTexts texts;
    std::string link;
    for (size_t row = 0; row < files.size(); ++row) {
        const FileEntry& file = files[row];
        if (!file.HasShortcut()) {
            continue;
        }
        outPath.MoveTo(file.folder, layout, slots, lines);
        texts.Fill(file, slots);
        link.clear();
        AppendExpanded(row == mainRow ? layout.mainProgramLink : layout.link, slots, link);
        slots[RowPart::Link] = link;
        lines.Append(Expand(layout.shortcutLine, slots));
    }
    outPath.MoveTo({}, layout, slots, lines);
}

// The removal lists, written straight into the uninstall section instead of being
// collected on the way: the installed files of the rows marked for removal, then the
// links of those rows that also have a shortcut, each in row order. So a link is
// deleted after all files, however the rows are ordered.
void AppendRemovalLines(const ScriptLayout& layout, const FileEntries& files, bool links,
                        size_t mainRow, SlotValues& slots, ScriptLines& lines) {
    RowTexts texts;
    std::string entry;
    for (size_t row = 0; row < files.size(); ++row) {
        const FileEntry& file = files[row];
        if (file.IsUninstalled() && (!links || file.HasShortcut())) {
            texts.Fill(file, slots);
            entry.clear();
            const TemplateElement& entryTemplate =
                !links ? layout.installedFile
                       : (row == mainRow ? layout.mainProgramLink : layout.link);
            AppendExpanded(entryTemplate, slots, entry);
            slots[RowPart::Entry] = entry;
            lines.Append(Expand(layout.removalLine, slots));
        }
    }
}

// The installed program of a row as the installer reads it, "$" doubled.
std::string InstalledProgram(const FileEntry& file) {
    std::string escaped;
    std::string program = "$INSTDIR\\";
    if (!file.folder.empty()) {
        program += EscapeDollars(file.folder, escaped);
        program += '\\';
    }
    program += EscapeDollars(FileNamePart(file.path), escaped);
    return program;
}

// The program the Add/Remove entry shows the icon of: the main program, else the first
// .exe row with a link (the program users start), else the uninstaller.
std::string DisplayIconOf(const FileEntries& files, size_t mainRow) {
    if (mainRow != kNoMainProgram) {
        return InstalledProgram(files[mainRow]);
    }
    for (const FileEntry& file : files) {
        if (file.HasShortcut() && IsProgramRow(file)) {
            return InstalledProgram(file);
        }
    }
    return "$INSTDIR\\Uninstall.exe";
}

// The main program's values. A desktop link or a run after install needs the program;
// without one (a check error) the script leaves them out rather than point at nothing.
void SetMainProgramValues(const Project& project, size_t mainRow, ScriptValues& values) {
    values.Set("DisplayIcon", DisplayIconOf(project.files, mainRow));
    if (mainRow == kNoMainProgram) {
        return;
    }
    const FileEntry& main = project.files[mainRow];
    std::string escaped;
    values.Set("MainProgram", InstalledProgram(main));
    std::string folder = "$INSTDIR";
    if (!main.folder.empty()) {
        folder += '\\';
        folder += EscapeDollars(main.folder, escaped);
    }
    values.Set("MainProgramFolder", std::move(folder));
    const std::string_view yes = "yes";
    values.Set("DesktopLink",
               project.setup.Read(kDesktopShortcutLabel) == yes ? std::string(yes) : "");
    values.Set("RunAfter",
               project.setup.Read(kRunAfterInstallLabel) == yes ? std::string(yes) : "");
}

// Every destination folder and every folder above it below the install folder, once
// each, deepest first (names in byte order within a depth), so each is empty by the
// time its RMDir comes unless a file was kept in it.
std::vector<std::string_view> FoldersToRemove(const FileEntries& files) {
    std::unordered_set<std::string_view> seen;
    std::vector<std::pair<size_t, std::string_view>> byDepth;
    std::string_view previous;
    for (const FileEntry& file : files) {
        std::string_view folder = file.folder;
        if (folder.empty() || folder == previous) {
            continue; // rows of one folder mostly come together
        }
        previous = folder;
        // Once a folder is known, so are the folders above it.
        while (!folder.empty() && seen.insert(folder).second) {
            byDepth.emplace_back(
                static_cast<size_t>(std::count(folder.begin(), folder.end(), '\\')), folder);
            const size_t parentEnd = folder.rfind('\\');
            folder = parentEnd == std::string_view::npos ? std::string_view()
                                                         : folder.substr(0, parentEnd);
        }
    }
    std::sort(byDepth.begin(), byDepth.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    std::vector<std::string_view> folders;
    folders.reserve(byDepth.size());
    for (const auto& [depth, folder] : byDepth) {
        folders.push_back(folder);
    }
    return folders;
}

void AppendFolderRemovalLines(const ScriptLayout& layout, const FileEntries& files,
                              SlotValues& slots, ScriptLines& lines) {
    std::string escaped;
    for (const std::string_view folder : FoldersToRemove(files)) {
        slots[RowPart::Folder] = EscapeDollars(folder, escaped);
        lines.Append(Expand(layout.folderRemovalLine, slots));
    }
}

// The rows fields.ini adds, each as a define of its key, in the order of fields.ini.
void AppendExtraDefines(const ScriptLayout& layout, const Project& project,
                        const StartupData& startup, SlotValues& slots, ScriptLines& lines) {
    for (const ExtraSetupRow& row : ExtraSetupRows(startup)) {
        const std::string value = project.setup.Read(row.label);
        slots[RowPart::Define] = row.define;
        slots[RowPart::Value] = value;
        lines.Append(Expand(layout.extraDefineLine, slots));
    }
}

// One Modern UI language line per language, the default first.
void AppendLanguageLines(const ScriptLayout& layout, const ScriptValues& values, SlotValues& slots,
                         ScriptLines& lines) {
    for (const std::string& language : LanguagesOf(values.Get("INSTALL_LANGUAGES"))) {
        slots[RowPart::Language] = language;
        lines.Append(Expand(layout.languageLine, slots));
    }
}

// Each text of the installer's own in each language; a text no page shows is left out,
// as makensis warns of a language string that nothing uses.
void AppendLanguageTexts(const ScriptLayout& layout, const ScriptValues& values, SlotValues& slots,
                         ScriptLines& lines) {
    const std::vector<std::string> languages = LanguagesOf(values.Get("INSTALL_LANGUAGES"));
    const bool runAfter = !values.Get("RunAfter").empty();
    for (size_t text = 0; text < kInstallerTexts.size(); ++text) {
        if (kInstallerTexts[text].onlyWithRunAfter && !runAfter) {
            continue;
        }
        slots[RowPart::TextName] = kInstallerTexts[text].name;
        for (const std::string& language : languages) {
            const std::string constant = LanguageConstantName(language);
            slots[RowPart::LanguageId] = constant;
            slots[RowPart::Text] = InstallerTextIn(language, text);
            lines.Append(Expand(layout.languageTextLine, slots));
        }
    }
}

// How many elements the file rows add, so the list is reserved once: growing it later
// would move every element made so far.
size_t CountRowElements(const FileEntries& files) {
    size_t count = 0;
    std::string_view folder;
    for (const FileEntry& file : files) {
        count += 2 + (file.HasShortcut() ? 1 : 0) + (file.IsUninstalled() ? 1 : 0) +
                 (file.IsUninstalled() && file.HasShortcut() ? 1 : 0);
        if (file.folder != folder) {
            folder = file.folder;
            count += 3; // its output path in both blocks, and its RMDir at most
        }
    }
    return count;
}

} // namespace

void CreateScript(const Project& project, const StartupData& startup, ScriptLines& lines) {
    CreateScriptInLayout(project, startup, TheScriptLayout(), lines);
}

void CreateScriptInLayout(const Project& project, const StartupData& startup,
                          const ScriptLayout& layout, ScriptLines& lines) {
    // Phase 1: the values of the run; phase 2: the script, element by element.
    lines.Clear();
    ScriptValues values = ReadScriptValues(project.setup, startup);
    const size_t mainRow = MainProgramRow(project.files, project.setup.Read(kMainProgramLabel));
    SetMainProgramValues(project, mainRow, values);

    lines.Reserve(layout.script.size() + startup.FieldKeys.size() +
                  CountRowElements(project.files));

    SlotValues slots(values);
    OutPath outPath;
    for (const TemplateElement& element : layout.script) {
        if (!element.conditions.empty() && !element.IsWritten(slots)) {
            continue;
        }
        switch (element.block) {
        case Block::FileLines:
            AppendFileLines(layout, project.files, outPath, slots, lines);
            break;
        case Block::ShortcutLines:
            AppendShortcutLines(layout, project.files, mainRow, outPath, slots, lines);
            break;
        case Block::FileRemovalLines:
            AppendRemovalLines(layout, project.files, false, mainRow, slots, lines);
            break;
        case Block::LinkRemovalLines:
            AppendRemovalLines(layout, project.files, true, mainRow, slots, lines);
            break;
        case Block::FolderRemovalLines:
            AppendFolderRemovalLines(layout, project.files, slots, lines);
            break;
        case Block::ExtraDefines:
            AppendExtraDefines(layout, project, startup, slots, lines);
            break;
        case Block::AddedFolderLines:
            AppendAddedFolderLines(project, lines);
            break;
        case Block::LanguageLines:
            AppendLanguageLines(layout, values, slots, lines);
            break;
        case Block::LanguageTexts:
            AppendLanguageTexts(layout, values, slots, lines);
            break;
        case Block::None:
            lines.Append(Expand(element, slots));
            break;
        }
    }
}

} // namespace quarix
