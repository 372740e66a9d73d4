/*
 * Reports what differs between two snapshots: files, registry keys with their values, and links,
 * each looked up by lower-case name and reported in its kept spelling. CompareSnapshots runs the
 * three comparisons one after the other, and each appends to its own list of the same result. File
 * and registry changes whose lower-case name is in the noise set are dropped; link changes are not
 * filtered. The noise set is filled by WineNoise::Add from an earlier difference, so that
 * difference has to be computed before the comparison that should ignore it.
 */
#include "rehearsal/SnapshotDifference.h"

#include "rehearsal/LowerName.h"

namespace quarix {

namespace {

// Falls back to the lower-case key when no spelling was kept, so a change always has a name to
// show.
std::string Spelled(const std::map<std::string, std::string>& spelling, const std::string& key) {
    const auto found = spelling.find(key);
    return found == spelling.end() ? key : found->second;
}

// Walks both maps in step, which works because both are sorted by the same key order. With a and b
// before, b and c after, it finds a removed, compares b with b, then finds c added.
void CompareFiles(const Snapshot& before, const Snapshot& after, const WineNoise& noise,
                  SnapshotDifference& difference) {
    auto a = before.files.begin();
    auto b = after.files.begin();
    while (a != before.files.end() || b != after.files.end()) {
        FileChange change;
        std::string key;
        // The end checks come first so that a finished side is never dereferenced. The smaller key
        // cannot turn up later on the other side, so it exists on one side only.
        if (b == after.files.end() || (a != before.files.end() && a->first < b->first)) {
            key = a->first;
            change = {Spelled(before.spelling, key), ChangeKind::Removed, a->second.isFolder,
                      a->second.size, 0};
            ++a;
        } else if (a == before.files.end() || b->first < a->first) {
            key = b->first;
            change = {Spelled(after.spelling, key), ChangeKind::Added, b->second.isFolder, 0,
                      b->second.size};
            ++b;
        } else {
            key = a->first;
            const bool same = SameFileState(a->second, b->second);
            change = {Spelled(after.spelling, key), ChangeKind::Changed, b->second.isFolder,
                      a->second.size, b->second.size};
            // Both sides advance before the checks below, since their continue would otherwise
            // meet the same pair again forever.
            ++a;
            ++b;
            // A folder counts as changed only by what is added to or removed from it, which
            // is told entry by entry.
            if (same || change.isFolder) {
                continue;
            }
        }
        if (!noise.files.contains(key)) {
            difference.files.push_back(std::move(change));
        }
    }
}

// Wine rewrites the devices' keys whenever its device manager starts (a program with a
// window starts it, a console program does not): no installer of an application has a
// reason to touch them.
bool IsDeviceKey(const std::string& lowerKey) {
    // The trailing backslashes limit the match to what lies below these keys; the keys themselves
    // are still compared.
    return lowerKey.starts_with("hklm\\system\\currentcontrolset\\control\\class\\") ||
           lowerKey.starts_with("hklm\\system\\currentcontrolset\\enum\\") ||
           lowerKey.starts_with("hklm\\hardware\\");
}

// Either map may be empty, which is how CompareRegistry reports all values of a removed or added
// key. Only the data decides a change: a value name that differs in case alone is none.
void CompareValues(const std::string& key, const std::string& spelledKey,
                   const std::map<std::string, SnapshotValue>& before,
                   const std::map<std::string, SnapshotValue>& after, const WineNoise& noise,
                   SnapshotDifference& difference) {
    auto add = [&](const std::string& lowerName, const std::string& name, ChangeKind kind,
                   const std::string& was, const std::string& is) {
        // The same form that WineNoise::Add stores: lower-case key, backslash, lower-case value
        // name.
        if (!noise.registry.contains(key + "\\" + lowerName)) {
            difference.registry.push_back({spelledKey, false, name, kind, was, is});
        }
    };
    for (const auto& [name, value] : before) {
        const auto found = after.find(name);
        if (found == after.end()) {
            add(name, value.name, ChangeKind::Removed, value.data, {});
        } else if (found->second.data != value.data) {
            add(name, value.name, ChangeKind::Changed, value.data, found->second.data);
        }
    }
    // Values on both sides were settled by the first loop, so this one looks just for new names.
    for (const auto& [name, value] : after) {
        if (!before.contains(name)) {
            add(name, value.name, ChangeKind::Added, {}, value.data);
        }
    }
}

void CompareRegistry(const Snapshot& before, const Snapshot& after, const WineNoise& noise,
                     SnapshotDifference& difference) {
    static const std::map<std::string, SnapshotValue> kNone;
    for (const auto& [key, values] : before.registry) {
        if (IsDeviceKey(key)) {
            continue;
        }
        const auto found = after.registry.find(key);
        const std::string spelled = Spelled(before.registrySpelling, key);
        if (found == after.registry.end()) {
            // Noise on the key hides only the entry for the key itself; its values are still
            // checked one by one below.
            if (!noise.registry.contains(key)) {
                difference.registry.push_back({spelled, true, {}, ChangeKind::Removed, {}, {}});
            }
            CompareValues(key, spelled, values, kNone, noise, difference);
        } else {
            CompareValues(key, Spelled(after.registrySpelling, key), values, found->second, noise,
                          difference);
        }
    }
    // Keys present before are done, so this pass takes only the new ones.
    for (const auto& [key, values] : after.registry) {
        if (before.registry.contains(key) || IsDeviceKey(key)) {
            continue;
        }
        const std::string spelled = Spelled(after.registrySpelling, key);
        if (!noise.registry.contains(key)) {
            difference.registry.push_back({spelled, true, {}, ChangeKind::Added, {}, {}});
        }
        CompareValues(key, spelled, kNone, values, noise, difference);
    }
}

void CompareLinks(const Snapshot& before, const Snapshot& after, SnapshotDifference& difference) {
    for (const auto& [path, target] : before.links) {
        const auto found = after.links.find(path);
        if (found == after.links.end()) {
            // The target after the change comes first and the one before it second, so a removed
            // link leaves the first empty.
            difference.links.push_back(
                {Spelled(before.spelling, path), ChangeKind::Removed, {}, target});
        } else if (found->second != target) {
            difference.links.push_back(
                {Spelled(after.spelling, path), ChangeKind::Changed, found->second, target});
        }
    }
    for (const auto& [path, target] : after.links) {
        if (!before.links.contains(path)) {
            difference.links.push_back(
                {Spelled(after.spelling, path), ChangeKind::Added, target, {}});
        }
    }
}

} // namespace

// Adds to what is already there, so several measured runs can be merged. Names are lowered again
// because a change carries the spelled form: value Path of HKLM\Software\A is stored as
// hklm\software\a\path.
void WineNoise::Add(const SnapshotDifference& difference) {
    for (const FileChange& change : difference.files) {
        files.insert(LowerName(change.path));
    }
    for (const RegistryChange& change : difference.registry) {
        registry.insert(change.isKey ? LowerName(change.key)
                                     : LowerName(change.key) + "\\" + LowerName(change.value));
    }
}

SnapshotDifference CompareSnapshots(const Snapshot& before, const Snapshot& after,
                                    const WineNoise& noise) {
    SnapshotDifference difference;
    CompareFiles(before, after, noise, difference);
    CompareRegistry(before, after, noise, difference);
    CompareLinks(before, after, difference);
    return difference;
}

} // namespace quarix
