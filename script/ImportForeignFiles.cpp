#include "script/ImportForeignFiles.h"

#include "model/DestinationFolder.h"
#include "model/PathParts.h"
#include "platform/AsciiText.h"
#include "platform/FileIo.h"
#include "platform/FolderWalk.h"
#include "script/ImportFileCommand.h"

#include <algorithm>
#include <optional>

namespace quarix {

namespace {

constexpr std::string_view kInstallFolder = "$INSTDIR";

// A path of the script with the platform's separator: makensis reads "\\" as one on
// every system, and so does the disk read here.
std::string NativeSeparators(std::string_view path) {
    std::string native(path);
    std::replace(native.begin(), native.end(), '\\', '/');
    if (kPathSeparator != '/') {
        std::replace(native.begin(), native.end(), '/', kPathSeparator);
    }
    return native;
}

// The flags come from the script's own shortcut and delete lines, read after the rows.
FileEntry ImportedRow(std::string path) {
    return FileEntry{std::move(path), std::string(kNo), std::string(kNo)};
}

// A file found on disk is removed at uninstall as one that Add folder adds (settings
// files kept), since the script names it only by its folder or a pattern; its shortcut
// still comes from the script's lines alone.
FileEntry FoundRow(std::string path) {
    FileEntry row = NewFileEntry(std::move(path));
    row.shortcut = std::string(kNo);
    return row;
}

bool IsAbsolute(std::string_view path) {
    return path.starts_with('/') || path.starts_with('\\') || (path.size() > 1 && path[1] == ':');
}

// A destination folder below `outFolder`, of text that holds no variable: nothing when
// Windows cannot hold it there.
std::optional<std::string> FolderBelow(std::string_view outFolder, std::string_view below) {
    if (below.find('$') != std::string_view::npos) {
        return std::nullopt;
    }
    FolderCheck check = NormalizeDestinationFolder(below);
    if (!check.refusal.empty()) {
        return std::nullopt;
    }
    FolderCheck joined = NormalizeDestinationFolder(JoinFolders(outFolder, check.folder));
    if (!joined.refusal.empty()) {
        return std::nullopt;
    }
    return std::move(joined.folder);
}

bool Excluded(std::string_view name, const std::vector<std::string>& patterns) {
    return std::any_of(patterns.begin(), patterns.end(),
                       [&](const std::string& pattern) { return MatchesWildcard(name, pattern); });
}

// /oname=: the one file's place, below the install folder or the output folder.
ForeignFileRows ReadRenamedFile(const FileCommand& command, std::string_view outFolder) {
    ForeignFileRows result;
    const std::string& source = command.sources.front();
    std::string_view target = *command.outName;
    std::string_view parent = outFolder;
    if (target.size() > kInstallFolder.size() &&
        EqualIgnoringAsciiCase(target.substr(0, kInstallFolder.size()), kInstallFolder) &&
        (target[kInstallFolder.size()] == '\\' || target[kInstallFolder.size()] == '/')) {
        target.remove_prefix(kInstallFolder.size() + 1);
        parent = {};
    }
    const std::string_view name = FileNamePart(target);
    if (command.sources.size() != 1 || command.recursive || HasWildcard(source) ||
        name != FileNamePart(source)) {
        return result;
    }
    const std::optional<std::string> folder =
        FolderBelow(parent, target.substr(0, target.size() - name.size()));
    if (!folder) {
        return result;
    }
    FileEntry& row = result.rows.emplace_back(ImportedRow(source));
    row.folder = *folder;
    result.read = true;
    return result;
}

// The files on disk that one wildcard or /r source names, as rows; false when the folder
// it reads cannot be read or a folder cannot be held.
bool ReadFromDisk(const FileCommand& command, std::string_view source, std::string_view outFolder,
                  const std::string& scriptFolder, FileEntries& rows) {
    const std::string native = NativeSeparators(source);
    const std::string_view pattern = FileNamePart(native);
    // The folder as written (rows keep a relative path relative), and where it is.
    std::string written = native.substr(0, native.size() - pattern.size());
    while (written.size() > 1 && written.back() == kPathSeparator) {
        written.pop_back();
    }
    const std::string root = written.empty()       ? scriptFolder
                             : IsAbsolute(written) ? written
                                                   : ChildPath(scriptFolder, written);
    if (!IsFolder(root)) {
        return false;
    }
    // Without /r only the folder itself is read: what lies below it cannot matter.
    WalkOptions options;
    options.subfolders = command.recursive;
    FolderWalkResult walk = WalkFolder(root, options);
    if (!walk.unreadable.empty()) {
        return false;
    }
    for (WalkedFolder& walked : walk.folders) {
        // A folder of the pattern's name brings all it holds; a folder of an excluded
        // name leaves out all it holds.
        bool wholeFolder = false;
        bool excluded = false;
        size_t at = 0;
        while (at < walked.folder.size() && !excluded) {
            size_t end = walked.folder.find('\\', at);
            end = end == std::string::npos ? walked.folder.size() : end;
            const std::string_view name = std::string_view(walked.folder).substr(at, end - at);
            excluded = Excluded(name, command.excluded);
            wholeFolder = wholeFolder || MatchesWildcard(name, pattern);
            at = end + 1;
        }
        if (excluded) {
            continue;
        }
        // Asked only of a folder with a file to install: one whose name Windows cannot
        // hold does not matter while nothing goes into it.
        std::optional<std::optional<std::string>> folder;
        for (std::string& path : walked.paths) {
            const std::string_view name = FileNamePart(path);
            if (Excluded(name, command.excluded) ||
                (!wholeFolder && !MatchesWildcard(name, pattern))) {
                continue;
            }
            if (!folder) {
                folder = FolderBelow(outFolder, walked.folder);
            }
            if (!*folder) {
                return false;
            }
            // A relative folder keeps its path relative, as the script wrote it.
            std::string rowPath = path;
            if (!IsAbsolute(written)) {
                std::string_view below = std::string_view(path).substr(root.size());
                while (below.starts_with(kPathSeparator)) {
                    below.remove_prefix(1);
                }
                rowPath = written.empty() ? std::string(below)
                                          : written + kPathSeparator + std::string(below);
            }
            FileEntry& row = rows.emplace_back(FoundRow(std::move(rowPath)));
            row.folder = **folder;
        }
    }
    return true;
}

} // namespace

bool HasOptions(const FileCommand& command) {
    return command.recursive || command.nonfatal || command.keepsAttributes ||
           !command.excluded.empty() || command.outName;
}

bool MayStartWithFileOption(std::string_view text) {
    // Options come before the files, so only a first argument can be one; it may be
    // quoted.
    const size_t at = std::min(text.size(), text.find_first_not_of(" \t"));
    text.remove_prefix(at);
    if (text.starts_with('"') || text.starts_with('\'') || text.starts_with('`')) {
        text.remove_prefix(1);
    }
    return text.starts_with('/');
}

bool NeedsCommandReading(const FileCommand& command, std::string_view text) {
    std::string_view plain = text;
    if (plain.starts_with('"')) {
        plain = plain.size() > 2 ? plain.substr(1, plain.size() - 2) : "";
    }
    return HasOptions(command) || command.sources.size() != 1 ||
           HasWildcard(command.sources.front()) || command.sources.front() != plain;
}

ForeignFileRows ReadForeignFileLine(const FileCommand& command, std::string_view text,
                                    std::string_view outFolder, const std::string& scriptFolder) {
    ForeignFileRows result;
    // A line that goes on in the next one is not read on its own.
    if (text.ends_with('\\')) {
        return result;
    }
    // An exclusion is read here as a name; one with a folder in it would be passed over,
    // and the rows would hold files that makensis leaves out.
    for (const std::string& pattern : command.excluded) {
        if (pattern.find_first_of("\\/") != std::string::npos) {
            return result;
        }
    }
    for (const std::string& source : command.sources) {
        // makensis fills in variables the rows would carry as plain text.
        if (source.find_first_of("$\"") != std::string::npos) {
            return result;
        }
    }
    if (command.outName) {
        result = ReadRenamedFile(command, outFolder);
    } else {
        for (const std::string& source : command.sources) {
            if (command.recursive || HasWildcard(source)) {
                if (scriptFolder.empty() ||
                    !ReadFromDisk(command, source, outFolder, scriptFolder, result.rows)) {
                    return {};
                }
            } else if (command.nonfatal && !scriptFolder.empty() &&
                       !RegularFileExists(
                           IsAbsolute(source)
                               ? NativeSeparators(source)
                               : ChildPath(scriptFolder, NativeSeparators(source)))) {
                return {}; // makensis passes it over; a row would make the build fail
            } else {
                FileEntry& row = result.rows.emplace_back(ImportedRow(source));
                row.folder = std::string(outFolder);
            }
        }
        // Without /nonfatal, makensis refuses a name that finds nothing.
        result.read = !result.rows.empty() || command.nonfatal;
    }
    if (result.read && command.keepsAttributes) {
        result.notKept = "/a";
    }
    return result;
}

} // namespace quarix
