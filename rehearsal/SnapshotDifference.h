#pragma once

#include "rehearsal/RehearsalReport.h"
#include "rehearsal/Snapshot.h"

#include <set>
#include <string>
#include <vector>

namespace quarix {

struct SnapshotDifference {
    std::vector<FileChange> files;
    std::vector<RegistryChange> registry;
    std::vector<LinkChange> links;

    bool Empty() const { return files.empty() && registry.empty() && links.empty(); }
};

// What changes in a prefix without any installer: wine writes its own files and
// registry values whenever it starts. Measured by running a program that does nothing
// between two snapshots; the lower-case paths and keys (with "\\" + value name for values)
// it touched.
struct WineNoise {
    std::set<std::string> files;
    std::set<std::string> registry;

    void Add(const SnapshotDifference& difference);
};

// What changed from `before` to `after`, sorted by path and key, without what `noise`
// names and without wine's housekeeping that changes on every run.
SnapshotDifference CompareSnapshots(const Snapshot& before, const Snapshot& after,
                                    const WineNoise& noise = {});

} // namespace quarix
