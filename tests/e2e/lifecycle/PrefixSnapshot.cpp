/*
 * Turns a wine prefix into sorted maps of text and lists where two such snapshots differ.
 * TakeSnapshot fills one map from drive_c and one from the two registry files, then adds the
 * parent keys that the files leave out. ChangesBetween walks each pair of maps in step through
 * CompareSorted, files first and registry after, so its result has a fixed order.
 */
#include "tests/e2e/lifecycle/PrefixSnapshot.h"

#include "tests/support/TempDir.h"

#include <cctype>
#include <filesystem>
#include <sstream>

namespace quarix::testing {

namespace fs = std::filesystem;

namespace {

// The cast to unsigned char is needed: std::tolower is undefined for a negative value other than
// EOF, which a UTF-8 byte in a signed char would be.
std::string LowerAscii(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

void ReadDrive(const fs::path& drive, PrefixSnapshot& snapshot) {
    std::error_code error;
    fs::recursive_directory_iterator it(drive, fs::directory_options::skip_permission_denied,
                                        error);
    // Errors go into `error` instead of being thrown; a drive folder that cannot be opened gives
    // no entries.
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        const fs::path relative = it->path().lexically_relative(drive);
        // Asked first, because is_directory follows a link. A link is recorded by its target text,
        // and what lies behind it is not walked.
        if (it->is_symlink(error)) {
            snapshot.files[relative.generic_string()] =
                "link to " + fs::read_symlink(it->path(), error).string();
            it.disable_recursion_pending();
        } else if (it->is_directory(error)) {
            // Only the presence of a folder counts, not its time, so a file added inside does not
            // mark the folder as changed.
            snapshot.files[relative.generic_string() + "/"] = "folder";
        } else {
            const auto size = it->file_size(error);
            const auto time = it->last_write_time(error).time_since_epoch().count();
            snapshot.files[relative.generic_string()] =
                std::to_string(size) + " bytes at " + std::to_string(time);
        }
    }
}

// A registry file of wine: "[key] time" lines open a key, "name"=data lines follow, a
// line ending in "\" goes on in the next. Lines starting with "#" are wine's bookkeeping
// (times, classes), noise for a comparison.
void ReadRegistry(const std::string& path, const std::string& root, PrefixSnapshot& snapshot) {
    std::istringstream in(ReadBytes(path));
    std::string line;
    std::map<std::string, std::string>* key = nullptr;
    while (std::getline(in, line)) {
        // Joins the pieces before parsing: "hex:01,02,\" followed by "  03,04" becomes "hex:01,02,
        // 03,04", with the indent kept. A loop, as the joined line may end in a backslash again.
        while (!line.empty() && line.back() == '\\') {
            std::string next;
            if (!std::getline(in, next)) {
                break;
            }
            line.pop_back();
            line += next;
        }
        if (line.starts_with("[")) {
            // The last bracket, since a key's name may hold one itself. The length end - 1 leaves
            // out both brackets, and the time after them is dropped.
            const size_t end = line.rfind(']');
            std::string name = line.substr(1, end == std::string::npos ? end : end - 1);
            // The file doubles the backslashes between the key's names.
            for (size_t at = name.find("\\\\"); at != std::string::npos;
                 at = name.find("\\\\", at + 1)) {
                name.erase(at, 1);
            }
            // Creates the key even when no values follow. The pointer stays valid while more keys
            // are added, as std::map does not move its elements.
            key = &snapshot.registry[root + "\\" + LowerAscii(name)];
        } else if (key != nullptr && (line.starts_with("\"") || line.starts_with("@="))) {
            // Index of the "=" after the name. It is 1 for "@=", the default value; for "Path"= in
            // quotes the scan stops at the closing quote, 5, and one more step gives 6.
            size_t equals = 1;
            if (line.starts_with("\"")) {
                // The closing quote of the name: the first one not escaped.
                while (equals < line.size() && line[equals] != '"') {
                    // A backslash and the character it escapes are skipped together, so an escaped
                    // quote does not end the name.
                    equals += line[equals] == '\\' ? 2 : 1;
                }
                ++equals;
            }
            (*key)[LowerAscii(line.substr(0, equals))] = line.substr(equals + 1);
        }
    }
}

// Wine leaves out a key without values that has subkeys, so the key vanishes from the
// file when its first subkey appears; every key's parents count as there.
void AddParentKeys(PrefixSnapshot& snapshot) {
    // Gathered first, so that the loop does not walk the map while it grows.
    std::vector<std::string> parents;
    for (const auto& [key, values] : snapshot.registry) {
        // The backslash at 4 ends "HKLM" or "HKCU", and the root itself is not added.
        // "HKLM\software\vendor\app" gives "HKLM\software\vendor" and "HKLM\software".
        for (size_t at = key.rfind('\\'); at != std::string::npos && at > 4;
             at = key.rfind('\\', at - 1)) {
            parents.push_back(key.substr(0, at));
        }
    }
    for (const std::string& parent : parents) {
        // Leaves a key that is already there, with its values, as it is.
        snapshot.registry.try_emplace(parent);
    }
}

} // namespace

PrefixSnapshot TakeSnapshot(const std::string& prefixPath) {
    PrefixSnapshot snapshot;
    ReadDrive(fs::path(prefixPath) / "drive_c", snapshot);
    ReadRegistry(prefixPath + "/system.reg", "HKLM", snapshot);
    ReadRegistry(prefixPath + "/user.reg", "HKCU", snapshot);
    AddParentKeys(snapshot);
    return snapshot;
}

std::string SnapshotChange::Text() const {
    switch (kind) {
    case Kind::Added:
        return "added " + where;
    case Kind::Removed:
        return "removed " + where;
    case Kind::Changed:
        break;
    }
    return "changed " + where;
}

namespace {

// Walks two sorted maps side by side; `report` gets each key with what is on each side.
template <typename Map, typename Report>
void CompareSorted(const Map& before, const Map& after, Report report) {
    // The smaller key is on one side only, so that side alone moves on; equal keys move both. Keys
    // a, c against b, c report a as gone, b as new and c with both values. Both maps must have the
    // same sort order.
    auto old = before.begin();
    auto now = after.begin();
    while (old != before.end() || now != after.end()) {
        if (now == after.end() || (old != before.end() && old->first < now->first)) {
            report(old->first, &old->second, nullptr);
            ++old;
        } else if (old == before.end() || now->first < old->first) {
            report(now->first, nullptr, &now->second);
            ++now;
        } else {
            report(old->first, &old->second, &now->second);
            ++old;
            ++now;
        }
    }
}

} // namespace

std::vector<SnapshotChange> ChangesBetween(const PrefixSnapshot& before,
                                           const PrefixSnapshot& after,
                                           const std::function<bool(const std::string&)>& ignore) {
    std::vector<SnapshotChange> changes;
    // The pointers are only tested for null, which lets one function serve texts and whole value
    // maps. `differs` matters only when both sides are there.
    const auto note = [&](const std::string& where, const void* old, const void* now,
                          bool differs) {
        if ((old != nullptr && now != nullptr && !differs) || ignore(where)) {
            return;
        }
        changes.push_back({old == nullptr   ? SnapshotChange::Kind::Added
                           : now == nullptr ? SnapshotChange::Kind::Removed
                                            : SnapshotChange::Kind::Changed,
                           where});
    };
    CompareSorted(before.files, after.files,
                  [&](const std::string& path, const std::string* old, const std::string* now) {
                      note("C:/" + path, old, now, old && now && *old != *now);
                  });
    using Values = std::map<std::string, std::string>;
    CompareSorted(before.registry, after.registry,
                  [&](const std::string& key, const Values* old, const Values* now) {
                      // A key on one side only is one change; its values are not listed one by
                      // one.
                      if (old == nullptr || now == nullptr) {
                          note(key, old, now, false);
                          return;
                      }
                      CompareSorted(*old, *now,
                                    [&](const std::string& name, const std::string* was,
                                        const std::string* is) {
                                        note(key + " -> " + name, was, is,
                                             was && is && *was != *is);
                                    });
                  });
    return changes;
}

} // namespace quarix::testing
