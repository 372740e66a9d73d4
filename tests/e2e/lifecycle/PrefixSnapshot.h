#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace quarix::testing {

// What a wine prefix holds at one moment: every file and folder of its drive C, and every
// key and value of its registry files, so that two moments can be compared.
struct PrefixSnapshot {
    // Path below drive_c with "/" between names, as the Linux file system spells it.
    // A folder ends in "/". A file's stamp is its size and modification time: a file
    // that was written again differs in one of them.
    std::map<std::string, std::string> files;
    // "HKLM\key" or "HKCU\key" (names as the registry file spells them, letter case
    // folded), each key with its values ("name=data", data as the file writes it).
    std::map<std::string, std::map<std::string, std::string>> registry;
};

// Reads drive_c, system.reg and user.reg of the prefix at `prefixPath` (after the wine
// server has written the registry out).
PrefixSnapshot TakeSnapshot(const std::string& prefixPath);

// One difference between two snapshots.
struct SnapshotChange {
    enum class Kind { Added, Changed, Removed };
    Kind kind = Kind::Changed;
    std::string where; // "C:/path/below/drive_c" or "HKLM\key" or "HKLM\key -> value"

    std::string Text() const; // "added C:/...", for a failure message
};

// The differences from `before` to `after`, except those `ignore` accepts (given the
// `where` text of a change).
std::vector<SnapshotChange> ChangesBetween(const PrefixSnapshot& before,
                                           const PrefixSnapshot& after,
                                           const std::function<bool(const std::string&)>& ignore);

} // namespace quarix::testing
