// The checks of the file rows: each file must be there for makensis to pack, no two
// rows may install to the same place, and no two Start-menu links may share a name.
#include "model/DestinationFolder.h"
#include "model/PathParts.h"
#include "model/SetupLabels.h"
#include "script/CheckContext.h"
#include "script/WindowsNames.h"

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

std::string RowNumber(size_t row) {
    return "row " + std::to_string(row + 1);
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
    std::string compilerPath;
    if (const std::optional<std::string> trouble = context.FileTrouble(path, compilerPath)) {
        context.FileProblem(Severity::Error, row,
                            "The file " + *trouble +
                                ", so makensis would stop at its File line. Restore the file or "
                                "remove the row.");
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
    bool anyShortcut = false;

    for (size_t row = 0; row < files.size(); ++row) {
        const FileEntry& file = files[row];
        CheckFileIsThere(context, row);

        const std::string destination = WindowsPathKey(DestinationOf(file));
        bool sharesDestination = false;
        if (!destination.empty()) {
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

    if (!anyShortcut && !files.empty()) {
        context.ListProblem(Severity::Warning,
                            "No file has the Shortcut flag, so the Start menu gets no link to "
                            "the program. Tick \"Shortcut in the startmenu\" for its main file.");
    }
}

} // namespace quarix
