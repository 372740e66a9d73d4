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
    std::uint64_t hash = 0;    // of the bytes; 0 for a folder
};

// The state of a wine prefix that the rehearsal compares between steps.
struct Snapshot {
    // Paths as Windows names them ("C:\\users\\me\\Documents\\a.txt"), in lower case as the
    // key (Windows names compare without case) with the spelling kept in `spelling`.
    std::map<std::string, FileState> files;
    std::map<std::string, std::string> spelling;
    // "HKLM\\software\\..." (lower case) -> value name (lower case; "" for the default
    // value) -> its data as text. A key without values maps to an empty map.
    std::map<std::string, std::map<std::string, std::string>> registry;
    std::map<std::string, std::string> registrySpelling; // lower-case key -> as written
    // .lnk files of the Start menus and desktops (lower-case Windows path) -> target.
    std::map<std::string, std::string> links;
};

// Takes a snapshot of the prefix at `prefixPath`. The registry files are read as they
// are on disk: end the prefix's wine server first (it writes them out when it ends).
// With `previous`, a file whose size and time of change are as they were there keeps
// its hash without being read again.
Snapshot TakeSnapshot(const std::string& prefixPath, const Snapshot* previous = nullptr);

// The Linux path of a Windows path on the prefix's drive C ("C:\\App" -> prefix/drive_c/App).
std::string PrefixUnixPath(const std::string& prefixPath, const std::string& windowsPath);

} // namespace quarix
