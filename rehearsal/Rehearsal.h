#pragma once

#include "rehearsal/RehearsalReport.h"

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quarix {

// What to rehearse, and where.
struct RehearsalOptions {
    std::string installer; // the NSIS installer whose life is rehearsed
    // Older installers of the same product, installed in this order before it: then the
    // rehearsal's install is an upgrade over them.
    std::vector<std::string> olderInstallers;
    // The install folder as Windows names it ("C:\\Some Folder"), passed with /D=; empty:
    // the installer's own default.
    std::string installDir;
    // The files the project keeps at uninstall, below the install folder ("conf\\app.ini").
    // Empty for an installer without its project: then nothing is kept by design.
    std::vector<std::string> keptFiles;
    // The product's own files below the install folder, when known ("bin\\app.exe"): a file
    // there after an upgrade that is neither one of these nor the user's is the older
    // version's. Empty: the older version's files are found after uninstall instead.
    std::vector<std::string> productFiles;
    // Keep the throwaway prefix here instead of removing it (a folder that does not exist
    // yet); empty: it is removed.
    std::string keepPrefix;
    // The folder holding the booted template; empty: "quarix" in XDG_CACHE_HOME or ~/.cache.
    std::string cacheFolder;
    // The wine to run; empty: wine on PATH (and the 64-bit loader beside it where this
    // system starts no 32-bit programs).
    std::string wine;
    // The longest any installer or uninstaller may run.
    std::chrono::seconds stepTimeLimit{300};
    // Where throwaway prefixes are made; empty: the system's temporary folder.
    std::string workFolder;
};

// Called from the thread running the rehearsal. `progress` gets a line for each thing
// begun ("Booting the template Windows prefix (once)...", "Installing ..."); `cancelled`
// is asked often, and when it says true the running program is ended, the prefix
// cleaned up, and the report ends as Cancelled. Either may be empty.
struct RehearsalCallbacks {
    std::function<void(std::string_view)> progress;
    std::function<bool()> cancelled;
};

// Runs the rehearsal and reports it. Safe to call from a worker thread (it touches no
// global state but the cached template, which it guards with a lock file). Never throws
// for what an installer does: faults go into the report.
RehearsalReport Rehearse(const RehearsalOptions& options, const RehearsalCallbacks& callbacks = {});

} // namespace quarix
