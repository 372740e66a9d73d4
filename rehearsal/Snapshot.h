#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace quarix {

// A file or folder of drive C at the moment of a snapshot.
struct FileState {
    bool isFolder = false;
    std::uint64_t size = 0;
    std::int64_t modified = 0; // nanoseconds of the file system's clock
    std::uint64_t hash = 0;    // of the bytes, when `hashed`
    bool hashed = false;       // a file of the first snapshot is not read, only compared by
                               // its size and time of change
};

// True when both hold the same: folders, or files of one size, time of change or hash.
bool SameFileState(const FileState& before, const FileState& after);

// A registry value at the moment of a snapshot.
struct SnapshotValue {
    std::string name; // as written
    std::string data; // as the registry file writes it: "\"text\"", "dword:00000001", ...
};

// The state of a wine prefix that the rehearsal compares between steps.
struct Snapshot {
    // Paths as Windows names them ("C:\\users\\me\\Documents\\a.txt"), in lower case as the
    // key (Windows names compare without case) with the spelling kept in `spelling`.
    std::map<std::string, FileState> files;
    std::map<std::string, std::string> spelling;
    // "HKLM\\software\\..." (lower case) -> value name (lower case; "" for the default
    // value) -> the value. A key without values maps to an empty map.
    std::map<std::string, std::map<std::string, SnapshotValue>> registry;
    std::map<std::string, std::string> registrySpelling; // lower-case key -> as written
    // .lnk files of the Start menus and desktops (lower-case Windows path) -> target.
    std::map<std::string, std::string> links;
};

// Takes a snapshot of the prefix at `prefixPath`. The registry files are read as they
// are on disk: end the prefix's wine server first (it writes them out when it ends).
// Reading every file of drive C would take seconds, so a file is read only when it is new
// or its size or time of change differ from `previous`; without `previous`, none is read.
// The temporary folders (the profiles' Temp, windows\\temp), which installers use as
// scratch space and Windows empties itself, are left out.
Snapshot TakeSnapshot(const std::string& prefixPath, const Snapshot* previous = nullptr);

// The Linux path of a Windows path on the prefix's drive C ("C:\\App" -> prefix/drive_c/App).
std::string PrefixUnixPath(const std::string& prefixPath, const std::string& windowsPath);

} // namespace quarix
