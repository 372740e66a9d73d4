#include "script/Generator.h"

#include "model/PathParts.h"
#include "script/ScriptLayout.h"
#include "script/ScriptValues.h"

namespace quarix {

namespace {

SlotValues SlotsOf(const ScriptValues& values) {
    SlotValues slots;
    slots[Slot::AppName] = values.AppName;
    slots[Slot::AppVersion] = values.AppVersion;
    slots[Slot::AppPublisher] = values.AppPublisher;
    slots[Slot::AppWebSite] = values.AppWebSite;
    slots[Slot::LicenseFile] = values.LicenseFile;
    slots[Slot::InstallPath] = values.InstallPath;
    slots[Slot::GraphicsTheme] = values.GraphicsTheme;
    slots[Slot::VersionMajor] = values.VersionMajor;
    slots[Slot::VersionMinor] = values.VersionMinor;
    slots[Slot::VersionRevision] = values.VersionRevision;
    slots[Slot::NumericVersion] = values.NumericVersion;
    slots[Slot::WizardBitmap] = values.WizardBitmap;
    slots[Slot::HeaderBitmap] = values.HeaderBitmap;
    slots[Slot::InstallIcon] = values.InstallIcon;
    slots[Slot::UninstallIcon] = values.UninstallIcon;
    slots[Slot::LicensePrefix] = values.LicensePrefix;
    return slots;
}

// The File lines: one per row, in row order.
void AppendFileLines(const ScriptLayout& layout, const FileEntries& files, SlotValues& slots,
                     ScriptLines& lines) {
    for (const FileEntry& file : files) {
        slots[Slot::Path] = file.path;
        lines.Append(Expand(layout.fileLine, slots));
    }
}

// A shortcut line per row with the Shortcut flag, after the head that comes once
// before the first.
void AppendShortcutLines(const ScriptLayout& layout, const FileEntries& files, SlotValues& slots,
                         ScriptLines& lines) {
    bool noShortcutYet = true;
    std::string link;
    for (const FileEntry& file : files) {
        if (!file.HasShortcut()) {
            continue;
        }
        if (noShortcutYet) {
            noShortcutYet = false;
            for (const TemplateElement& element : layout.shortcutsHead) {
                lines.Append(Expand(element, slots));
            }
        }
        slots[Slot::FileName] = FileNamePart(file.path);
        link.clear();
        AppendExpanded(layout.link, slots, link);
        slots[Slot::Link] = link;
        lines.Append(Expand(layout.shortcutLine, slots));
    }
}

// The removal list, written straight into the uninstall section instead of being
// collected on the way: the installed files of the rows marked for removal, then the
// links of those rows that also have a shortcut, each in row order. So a link is
// deleted after all files, however the rows are ordered.
void AppendRemovalLines(const ScriptLayout& layout, const FileEntries& files, SlotValues& slots,
                        ScriptLines& lines) {
    std::string entry;
    const auto appendRemoval = [&](const TemplateElement& entryTemplate) {
        entry.clear();
        AppendExpanded(entryTemplate, slots, entry);
        slots[Slot::Entry] = entry;
        lines.Append(Expand(layout.removalLine, slots));
    };
    for (const FileEntry& file : files) {
        if (file.IsUninstalled()) {
            slots[Slot::FileName] = FileNamePart(file.path);
            appendRemoval(layout.installedFile);
        }
    }
    for (const FileEntry& file : files) {
        if (file.IsUninstalled() && file.HasShortcut()) {
            slots[Slot::FileName] = FileNamePart(file.path);
            appendRemoval(layout.link);
        }
    }
}

// How many elements the file rows add, so the list is reserved once.
struct FileCounts {
    size_t files = 0;
    size_t shortcuts = 0;
    size_t removals = 0;
};

FileCounts CountFiles(const FileEntries& files) {
    FileCounts counts{files.size(), 0, 0};
    for (const FileEntry& file : files) {
        counts.shortcuts += file.HasShortcut() ? 1 : 0;
        counts.removals +=
            (file.IsUninstalled() ? 1 : 0) + (file.IsUninstalled() && file.HasShortcut() ? 1 : 0);
    }
    return counts;
}

} // namespace

void CreateScript(const Project& project, const StartupData& startup, ScriptLines& lines) {
    // Phase 1: the values of the run; phase 2: the script, element by element.
    lines.Clear();
    const ScriptValues values = ReadScriptValues(project.setup, startup);

    const ScriptLayout& layout = TheScriptLayout();
    const FileCounts counts = CountFiles(project.files);
    lines.Reserve(layout.script.size() + counts.files + counts.removals + counts.shortcuts +
                  (counts.shortcuts > 0 ? layout.shortcutsHead.size() : 0));

    SlotValues slots = SlotsOf(values);
    for (const TemplateElement& element : layout.script) {
        if (element.block == Slot::FileLines) {
            AppendFileLines(layout, project.files, slots, lines);
            AppendShortcutLines(layout, project.files, slots, lines);
        } else if (element.block == Slot::RemovalLines) {
            AppendRemovalLines(layout, project.files, slots, lines);
        } else {
            lines.Append(Expand(element, slots));
        }
    }
}

} // namespace quarix
