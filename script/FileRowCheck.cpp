// The checks of the file rows: each file must have a name Windows can hold and be there
// for makensis to pack, no two rows may install to the same place (as Windows compares
// names), none where the uninstaller goes, and no two Start-menu links may share a name.
#include "model/DestinationFolder.h"
#include "model/PathParts.h"
#include "model/SetupLabels.h"
#include "model/Utf8Text.h"
#include "platform/FileIo.h"
#include "platform/FileProbe.h"
#include "platform/LocalText.h"
#include "script/CheckContext.h"
#include "script/WindowsNames.h"

#include <filesystem>
#include <unordered_map>

namespace quarix {

namespace {

// Where a row's file lands below the install folder: its folder and its file name.
std::string DestinationOf(const FileEntry& file) {
    return JoinFolders(file.folder, FileNamePart(file.path));
}

// The name of a row's Start-menu link, as the generator writes it.
std::string LinkNameOf(const FileEntry& file) {
    return std::string(FileNamePart(file.path)) + ".lnk";
}

// The uninstaller the installer writes into the install folder.
constexpr std::string_view kUninstallerName = "Uninstall.exe";

// A File line packs at most this many bytes: makensis maps the file into memory with a
// signed 32-bit size.
constexpr std::uintmax_t kLargestPackedFile = (std::uintmax_t{1} << 31) - 1;

std::string RowNumber(size_t row) {
    return "row " + std::to_string(row + 1);
}

// Why Windows cannot hold the row's file name, or makensis would read it as something
// else; empty when it can. The name is the one the installer writes (after the last "\",
// "/" or ":"), and on a system where "\" and ":" are plain characters, a name holding one
// is named for it, since the installer would cut the name there.
std::string NameTrouble(const std::string& path) {
    const size_t lastSeparator = path.find_last_of("\\/");
    const std::string_view last = lastSeparator == std::string::npos
                                      ? std::string_view(path)
                                      : std::string_view(path).substr(lastSeparator + 1);
    const size_t colon = last.find(':');
    const bool driveRelative = lastSeparator == std::string::npos && colon == 1;
    if (colon != std::string_view::npos && !driveRelative) {
        return FileNameRefusal(last);
    }
    if (kPathSeparator == '/' && last.size() < path.size() && path[lastSeparator] == '\\' &&
        ProbeFile(path) == FileState::Readable) {
        // The file exists under this name, where makensis reads "\" as a separator.
        return FileNameRefusal(NativeFileName(path));
    }
    return FileNameRefusal(FileNamePart(path));
}

void CheckFileIsThere(CheckContext& context, size_t row) {
    const std::string& path = context.project.files[row].path;
    const std::string unsafe = UnsafeCharacterIn(path);
    if (!unsafe.empty()) {
        context.FileProblem(Severity::Error, row,
                            "The path contains " + unsafe +
                                ", which the script cannot hold inside its quotes, so makensis "
                                "fails. Rename the file or remove the row.");
        return;
    }
    if (LocalTextIsUtf8() && !IsValidUtf8(path)) {
        context.FileProblem(Severity::Error, row,
                            "The path " + Quoted(path) +
                                " holds bytes that are not UTF-8 text (shown as \\x and their "
                                "code), which makensis cannot read. Rename the file with "
                                "UTF-8 text, or remove the row.");
        return;
    }
    if (const std::string trouble = NameTrouble(path); !trouble.empty()) {
        context.FileProblem(Severity::Error, row, trouble + " Rename the file, or remove the row.");
        return;
    }
    std::string compilerPath;
    if (const std::optional<std::string> trouble = context.FileTrouble(path, compilerPath)) {
        context.FileProblem(Severity::Error, row,
                            "The file " + *trouble +
                                ", so makensis would stop at its File line. Restore the file or "
                                "remove the row.");
        return;
    }
    std::error_code error;
    const std::uintmax_t size =
        compilerPath.empty() ? 0 : std::filesystem::file_size(NativePath(compilerPath), error);
    if (!error && size > kLargestPackedFile) {
        context.FileProblem(Severity::Error, row,
                            "The file is " + std::to_string(size) +
                                " bytes, more than the 2 GiB makensis can pack from one file, "
                                "so it would fail. Split the file, or install it another way.");
    }
}

} // namespace

void CheckFileRows(CheckContext& context) {
    const FileEntries& files = context.project.files;
    // Keys as Windows compares names, each with the first row that has it.
    std::unordered_map<std::string, size_t> destinations;
    std::unordered_map<std::string, size_t> links;
    destinations.reserve(files.size());
    const std::string appName = context.project.setup.Read(kAppNameLabel);
    const std::string uninstallerLink = WindowsPathKey("Uninstall " + appName + ".lnk");
    const std::string uninstaller = WindowsPathKey(kUninstallerName);
    bool anyShortcut = false;

    // Counted and asked about in blocks: the counter is shared with another thread.
    constexpr size_t kRowsPerBlock = 256;
    size_t counted = 0;
    for (size_t row = 0; row < files.size(); ++row) {
        if (row % kRowsPerBlock == 0 && row != 0) {
            CountDone(context.control, row - counted);
            counted = row;
            if (StopAsked(context.control)) {
                return;
            }
        }
        const FileEntry& file = files[row];
        CheckFileIsThere(context, row);

        const std::string destination = WindowsPathKey(DestinationOf(file));
        bool sharesDestination = false;
        if (destination == uninstaller) {
            context.FileProblem(Severity::Error, row,
                                "The file installs to " +
                                    Quoted(JoinFolders("$INSTDIR", DestinationOf(file))) +
                                    ", where the installer writes its uninstaller, so one "
                                    "replaces the other. Give the row a folder, or rename the "
                                    "file.");
        } else if (!destination.empty()) {
            const auto [first, isNew] = destinations.try_emplace(destination, row);
            sharesDestination = !isNew;
            if (!isNew) {
                const FileEntry& earlier = files[first->second];
                context.FileProblem(
                    Severity::Error, row,
                    earlier.path == file.path
                        ? "The same file is listed in " + RowNumber(first->second) +
                              " already, and the installer would copy it twice. Remove one of "
                              "the rows."
                        : "The file installs to the same place as " + RowNumber(first->second) +
                              " (" + Quoted(earlier.path) + ", to " +
                              Quoted(JoinFolders("$INSTDIR", DestinationOf(earlier))) +
                              "), so one overwrites the other when the installer runs. Give one "
                              "of them another folder, or remove a row.");
            }
        }

        if (!file.HasShortcut()) {
            continue;
        }
        anyShortcut = true;
        if (sharesDestination) {
            continue; // the same name: one of the two rows has to go or be renamed anyway
        }
        const std::string link = WindowsPathKey(LinkNameOf(file));
        if (link == uninstallerLink) {
            context.FileProblem(Severity::Error, row,
                                "Its Start-menu link " + Quoted(LinkNameOf(file)) +
                                    " has the name of the uninstaller's link, so one replaces "
                                    "the other. Clear its Shortcut flag or rename the file.");
            continue;
        }
        const auto [first, isNew] = links.try_emplace(link, row);
        if (!isNew) {
            context.FileProblem(Severity::Error, row,
                                "Its Start-menu link " + Quoted(LinkNameOf(file)) +
                                    " has the same name as the link of " +
                                    RowNumber(first->second) +
                                    ", so one replaces the other. Clear the Shortcut flag of "
                                    "one of them.");
        }
    }

    // The rows after the last whole block are done too.
    CountDone(context.control, files.size() - counted);

    if (!anyShortcut && !files.empty()) {
        context.ListProblem(Severity::Warning,
                            "No file has the Shortcut flag, so the Start menu gets no link to "
                            "the program. Tick \"Shortcut in the startmenu\" for its main file.");
    }
}

} // namespace quarix
