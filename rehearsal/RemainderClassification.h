#pragma once

#include "rehearsal/RehearsalReport.h"
#include "rehearsal/Snapshot.h"
#include "rehearsal/SnapshotDifference.h"

#include <set>
#include <string>
#include <vector>

namespace quarix {

// What the classification compares: the prefix before the product came, the prefix now,
// and what the rehearsal knows of the files (lower-case Windows paths).
struct RemainderInputs {
    const Snapshot& before;
    const Snapshot& now;
    const WineNoise& noise;
    std::string installFolder;
    std::set<std::string> userFiles;  // planted by the rehearsal
    std::set<std::string> keptFiles;  // kept at uninstall by design
    std::set<std::string> olderFiles; // below the install folder after the older installs
    // After the uninstall, what is neither the user's nor kept is left behind; before it,
    // it is installed.
    bool afterUninstall = false;
};

struct Classified {
    std::vector<ClassifiedItem> items;
    std::vector<Fault> faults; // one for each item left behind
};

// Classifies everything that differs from `before` in `now`: the user's data, what is
// kept by design (and the folders that hold either), and the rest as installed or, after
// the uninstall, left behind.
Classified ClassifyRemainder(const RemainderInputs& inputs);

} // namespace quarix
