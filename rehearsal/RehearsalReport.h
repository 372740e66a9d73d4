#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quarix {

enum class ChangeKind { Added, Changed, Removed };

// A file or folder of the throwaway prefix's drive C that a step added, changed or removed.
struct FileChange {
    std::string path; // as Windows names it: "C:\\Program Files\\App\\app.exe"
    ChangeKind kind = ChangeKind::Added;
    bool isFolder = false;
    std::uint64_t sizeBefore = 0; // bytes; 0 for an added file or a folder
    std::uint64_t sizeAfter = 0;  // bytes; 0 for a removed file or a folder
};

// A registry key, or one value of it, that a step added, changed or removed.
struct RegistryChange {
    // "HKLM\\Software\\..." or "HKCU\\Software\\..."; the 32-bit view is the part of the
    // tree below "WOW6432Node", as Windows keeps it.
    std::string key;
    bool isKey = false; // the key itself; otherwise the value named `value`
    std::string value;  // the value's name; empty for the key's default value
    ChangeKind kind = ChangeKind::Added;
    std::string before; // the value's data as text ("dword:00000001", "C:\\App"), when it was there
    std::string after;  // the same, when it is there after the step
};

// A shell link in the Start menu or on a desktop that a step added, changed or removed.
struct LinkChange {
    std::string path; // the .lnk file, as Windows names it
    ChangeKind kind = ChangeKind::Added;
    std::string target;       // where it leads after the step; empty for a removed link
    std::string targetBefore; // where it led before; empty for an added link
};

// An entry of the Add/Remove programs list, as Windows shows it.
struct UninstallEntry {
    std::string key; // its registry key: "HKLM\\Software\\Microsoft\\...\\Uninstall\\Name"
    std::string name;
    std::string version;
    std::string publisher;
    std::string icon;
    std::uint64_t sizeKiB = 0; // EstimatedSize
    std::string uninstallCommand;
    std::string installLocation; // empty when the entry names none
};

enum class StepKind { InstallOlder, PlantUserData, Install, Upgrade, Uninstall };

// One step of a rehearsal and what it changed.
struct StepReport {
    StepKind kind = StepKind::Install;
    std::string title;   // "Install App-1.0.exe", "Plant user data", ...
    std::string program; // the installer or uninstaller run; empty for a step run by the rehearsal
    bool ran = false;    // the program started
    int exitCode = 0;
    bool timedOut = false;
    std::string output; // what the program printed (wine's own messages included)
    double seconds = 0;
    std::vector<FileChange> files;
    std::vector<RegistryChange> registry;
    std::vector<LinkChange> links;
    // The Add/Remove entries of the product after the step.
    std::vector<UninstallEntry> uninstallEntries;
};

enum class RemainderKind {
    Installed,    // put there by the last install, as it should be
    KeptByDesign, // a file the project keeps at uninstall
    UserData,     // the user's own file, planted by the rehearsal
    LeftBehind,   // nothing should be there any more: a fault
};

enum class ItemKind { File, Folder, RegistryKey, RegistryValue, Link };

// One thing that the product's life left in the prefix, classified.
struct ClassifiedItem {
    std::string where; // a Windows path, or a registry key (with "\\" and the value's name)
    ItemKind item = ItemKind::File;
    RemainderKind kind = RemainderKind::LeftBehind;
};

enum class FaultKind {
    LeftBehind,              // remains after uninstall, neither kept nor the user's
    UserFileDeleted,         // a planted user file is gone
    UserFileChanged,         // a planted user file holds other bytes
    KeptFileOverwritten,     // an edit of a kept file was lost
    SeveralUninstallEntries, // more than one Add/Remove entry for the product
    NoUninstallEntry,        // the install left no Add/Remove entry to uninstall through
    OlderVersionFileLeft,    // a file only the older version installed is still there
    ChangeOutsidePlaces,     // outside the install folder, the Start-menu folder, the desktop
                             // links and the product's registry keys
    StepFailed,              // an installer or uninstaller failed or could not start
    StepTimedOut,            // it ran past its time limit
};

struct Fault {
    FaultKind kind = FaultKind::LeftBehind;
    std::string where;  // the path or registry key concerned; empty for a whole step
    std::string reason; // one sentence in plain words
    std::string step;   // the title of the step where it was found
};

enum class RehearsalEnd {
    Completed,
    WineMissing,  // no wine on this machine
    PrefixFailed, // the throwaway prefix could not be made
    Cannot32Bit,  // a 32-bit installer on a system that starts no 32-bit programs
    Cancelled,    // the caller asked it to stop
};

// Everything a rehearsal found. Faults are listed in the order found.
struct RehearsalReport {
    std::string installer;
    std::vector<std::string> olderInstallers;
    std::string installFolder; // the install folder, as Windows names it; empty when unknown
    RehearsalEnd end = RehearsalEnd::Completed;
    std::string endText;         // why it ended early, in plain words; empty when it completed
    bool templateBooted = false; // this rehearsal booted the cached template first
    std::string keptPrefix;      // where the prefix was kept; empty when removed
    std::vector<StepReport> steps;
    std::vector<ClassifiedItem> installed; // what the last install left, classified
    std::vector<ClassifiedItem> remainder; // what remains after the uninstall, classified
    std::vector<Fault> faults;

    // No fault, and every step ran.
    bool Clean() const { return end == RehearsalEnd::Completed && faults.empty(); }
};

// The words the report uses for its kinds, in English, for the text and JSON forms.
const char* ChangeKindName(ChangeKind kind); // "added", "changed", "removed"
const char* StepKindName(StepKind kind);     // "install-older", "plant", ...
const char*
RemainderKindName(RemainderKind kind);     // "installed", "kept", "user-data", "left-behind"
const char* ItemKindName(ItemKind kind);   // "file", "folder", "key", "value", "link"
const char* FaultKindName(FaultKind kind); // "left-behind", "user-file-deleted", ...

} // namespace quarix
