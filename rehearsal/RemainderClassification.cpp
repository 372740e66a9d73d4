/*
 * Sorts what differs between two snapshots of the prefix into the user's data, files kept by
 * design, and the rest. CompareSnapshots supplies the differences, with the noise passed to it;
 * FoldersHolding extends the user's and the kept files to the folders above them. Files and
 * folders are tested against these sets, while registry changes go straight to the rest. Each item
 * classified as left behind also gets a fault, in the same order.
 */
#include "rehearsal/RemainderClassification.h"

#include "rehearsal/ProductPlaces.h"

namespace quarix {

namespace {

// Every folder that holds one of `files`, up to the drive.
std::set<std::string> FoldersHolding(const std::set<std::string>& files, const Snapshot& now) {
    // Walks up from each file one backslash at a time. For "c:\app\conf\app.ini" the slashes are
    // at 11, 6 and 2: it adds "c:\app\conf" and "c:\app", then stops, as index 2 belongs to the
    // drive. A file that is gone excuses no folder, so an empty folder it leaves can still count
    // as left behind.
    std::set<std::string> folders;
    for (const std::string& file : files) {
        if (!now.files.contains(file)) {
            continue;
        }
        for (size_t slash = file.rfind('\\'); slash != std::string::npos && slash > 2;
             slash = file.rfind('\\', slash - 1)) {
            folders.insert(file.substr(0, slash));
        }
    }
    return folders;
}

// Windows's list of files to remove at its next start, where an uninstaller puts its
// own copy: Windows's bookkeeping, not the product's.
bool IsRemovalList(const RegistryChange& change) {
    // Compares the start of the value's name, so a name with a suffix after it matches too.
    return LowerName(change.key) == "hklm\\system\\currentcontrolset\\control\\session manager" &&
           LowerName(change.value).starts_with("pendingfilerenameoperations");
}

// The key that holds the Add/Remove entries: the first per-user install makes it, and it
// stays, empty, as Windows keeps it once there. The entry below it is the product's.
bool IsEntryList(const RegistryChange& change) {
    const std::string key = LowerName(change.key);
    return change.isKey &&
           (key == "hklm\\software\\microsoft\\windows\\currentversion\\uninstall" ||
            key == "hkcu\\software\\microsoft\\windows\\currentversion\\uninstall" ||
            key == "hklm\\software\\wow6432node\\microsoft\\windows\\currentversion\\uninstall" ||
            key == "hkcu\\software\\wow6432node\\microsoft\\windows\\currentversion\\uninstall");
}

} // namespace

Classified ClassifyRemainder(const RemainderInputs& inputs) {
    Classified result;
    const SnapshotDifference difference = CompareSnapshots(inputs.before, inputs.now, inputs.noise);
    const std::set<std::string> userFolders = FoldersHolding(inputs.userFiles, inputs.now);
    const std::set<std::string> keptFolders = FoldersHolding(inputs.keptFiles, inputs.now);
    const RemainderKind rest =
        inputs.afterUninstall ? RemainderKind::LeftBehind : RemainderKind::Installed;

    // Adds the item and, when it is left behind, its fault. The fault's step stays empty here,
    // since this code doesn't know the step's title.
    auto add = [&](const std::string& where, ItemKind item, RemainderKind kind, bool older) {
        result.items.push_back({where, item, kind});
        if (kind != RemainderKind::LeftBehind) {
            return;
        }
        if (older) {
            result.faults.push_back({FaultKind::OlderVersionFileLeft,
                                     where,
                                     "a file of the older version is left after the upgrade and "
                                     "the uninstall",
                                     {}});
        } else {
            result.faults.push_back(
                {FaultKind::LeftBehind, where, "left behind after the uninstall", {}});
        }
    };

    for (const FileChange& change : difference.files) {
        if (change.kind == ChangeKind::Removed) {
            continue; // told by the steps that removed it
        }
        // The sets hold lower-case paths, so the lookups need this form; the item keeps the
        // spelling of the change.
        const std::string path = LowerName(change.path);
        RemainderKind kind = rest;
        // The user's data is tested first: a folder that holds both a planted and a kept file
        // counts as the user's.
        if (inputs.userFiles.contains(path) || userFolders.contains(path)) {
            kind = RemainderKind::UserData;
        } else if (inputs.keptFiles.contains(path) || keptFolders.contains(path)) {
            kind = RemainderKind::KeptByDesign;
        }
        const ItemKind item = change.isFolder                   ? ItemKind::Folder
                              : inputs.now.links.contains(path) ? ItemKind::Link
                                                                : ItemKind::File;
        // The last argument matters only after the uninstall, where it picks the fault's kind.
        // Folders never count as the older version's.
        add(change.path, item, kind, !change.isFolder && inputs.olderFiles.contains(path));
    }
    for (const RegistryChange& change : difference.registry) {
        if (change.kind == ChangeKind::Removed || IsRemovalList(change) || IsEntryList(change)) {
            continue;
        }
        if (change.isKey) {
            add(change.key, ItemKind::RegistryKey, rest, false);
        } else {
            // An unnamed value would leave a bare trailing backslash, so it is written as
            // "HKCU\Software\App\(default)".
            add(change.key + "\\" + (change.value.empty() ? "(default)" : change.value),
                ItemKind::RegistryValue, rest, false);
        }
    }
    return result;
}

} // namespace quarix
