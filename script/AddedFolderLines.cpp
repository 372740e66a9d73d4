/*
 * Turns the record of added folders into comment lines and back. Writing indexes the project's
 * rows by source folder, then walks the record and names just the files that no row lists; reading
 * takes the left-out names from those lines and the listed names from the rows. Both directions
 * share the three line starts, so a change to one changes what older scripts read back as.
 */
#include "script/AddedFolderLines.h"

#include "model/WindowsCase.h"

#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace quarix {

namespace {

constexpr std::string_view kHeading[] = {
    ";--------------------------------",
    ";Folders added whole, and the files they held that the list leaves out on purpose.",
    ";Any other file in them is new since they were added: the project check names it.",
    "",
};
// The opening quote belongs to each start, so a tree line, which goes on with " with its
// subfolders", cannot match kFolderStart.
constexpr std::string_view kFolderStart = "  ;Added folder \"";
constexpr std::string_view kTreeStart = "  ;Added folder with its subfolders \"";
constexpr std::string_view kLeftOutStart = "  ;Left out \"";

// The text between the start and a closing quote at the end, or nothing.
std::optional<std::string_view> QuotedAfter(std::string_view line, std::string_view start) {
    // The strict size test keeps the opening quote from also counting as the closing one. Only the
    // last quote is cut, so quotes inside a name survive without escaping.
    if (line.size() <= start.size() || !line.starts_with(start) || !line.ends_with('"')) {
        return std::nullopt;
    }
    return line.substr(start.size(), line.size() - start.size() - 1);
}

} // namespace

void AppendAddedFolderLines(const Project& project, ScriptLines& lines) {
    const AddedFolders& record = project.addedFolders;
    if (record.empty()) {
        return;
    }
    // The names listed in each recorded folder, as Windows compares them, and the trees
    // that rows come from.
    std::unordered_map<std::string_view, std::unordered_set<std::string>> listed;
    // These maps hold views, not copies: the text behind them must stay unchanged until the lines
    // are written.
    std::unordered_map<std::string_view, std::optional<std::string_view>> treeOf;
    std::unordered_set<std::string_view> treesWithRows;
    for (const FileEntry& file : project.files) {
        const std::optional<std::string_view> folder = SourceFolderOf(file.path);
        if (!folder) {
            continue;
        }
        if (record.contains(*folder)) {
            // The 1 skips the separator: with the folder /src/app, 8 characters long,
            // /src/app/a.txt gives a.txt.
            listed[*folder].insert(
                WindowsFolded(std::string_view(file.path).substr(folder->size() + 1)));
        }
        // Rows often share a folder, so its tree is looked up once; a folder without a tree is
        // remembered too.
        const auto [tree, added] = treeOf.try_emplace(*folder);
        if (added) {
            tree->second = TreeOf(record, *folder);
            if (tree->second) {
                treesWithRows.insert(*tree->second);
            }
        }
    }
    // An empty set that outlives the loop, so listedNames can refer to it where a folder has no
    // rows, and its recorded names are then all written as left out.
    static const std::unordered_set<std::string> kNoneListed;
    bool headed = false;
    std::string line;
    for (const auto& [folder, folderRecord] : record) {
        const auto rows = listed.find(folder);
        // A folder of a tree that rows come from is kept even when its own rows are all
        // gone: its files stay left out, and a file new there is told.
        const std::optional<std::string_view> tree =
            rows == listed.end() ? TreeOf(record, folder) : std::nullopt;
        if (rows == listed.end() && !(tree && treesWithRows.contains(*tree))) {
            continue; // no row comes from it: nothing to compare it with
        }
        const std::unordered_set<std::string>& listedNames =
            rows == listed.end() ? kNoneListed : rows->second;
        // The heading waits for the first folder that is kept, so a record without one adds no
        // lines.
        if (!headed) {
            headed = true;
            for (const std::string_view heading : kHeading) {
                lines.Append(std::string(heading));
            }
        }
        line.assign(folderRecord.withSubfolders ? kTreeStart : kFolderStart)
            .append(folder)
            .push_back('"');
        lines.Append(line);
        for (const std::string& name : folderRecord.names) {
            // Folded for the comparison only; the line keeps the recorded spelling.
            if (!listedNames.contains(WindowsFolded(name))) {
                line.assign(kLeftOutStart).append(name).push_back('"');
                lines.Append(line);
            }
        }
    }
    if (headed) {
        lines.Append("");
    }
}

void ReadAddedFolderLines(const ScriptLines& lines, Project& project) {
    AddedFolders& record = project.addedFolders;
    record.clear();
    // A left-out line belongs to the nearest folder line above it; before the first one this is
    // null and such a line is ignored.
    FolderNames* current = nullptr;
    for (const std::string& line : lines.Elements()) {
        if (!line.starts_with("  ;")) {
            continue;
        }
        if (const auto folder = QuotedAfter(line, kFolderStart)) {
            current = &record[std::string(*folder)].names;
        } else if (const auto tree = QuotedAfter(line, kTreeStart)) {
            FolderRecord& folderRecord = record[std::string(*tree)];
            folderRecord.withSubfolders = true;
            current = &folderRecord.names;
        } else if (const auto name = QuotedAfter(line, kLeftOutStart); name && current) {
            current->emplace(*name);
        }
    }
    if (record.empty()) {
        return;
    }
    // The listed files come back from the rows: if a folder held a.txt and b.txt and only a.txt
    // has a row, the script names b.txt and this loop adds a.txt.
    for (const FileEntry& file : project.files) {
        const std::optional<std::string_view> folder = SourceFolderOf(file.path);
        if (!folder) {
            continue;
        }
        // Rows complete folders that a line named and never start a record of their own.
        if (const auto known = record.find(*folder); known != record.end()) {
            known->second.names.emplace(std::string_view(file.path).substr(folder->size() + 1));
        }
    }
}

} // namespace quarix
